/*
 * Checks how judging turns ready quests into cleared ones and which toasts, uploads and mark
 * refreshes follow. A test stores game data in the manager singletons, calls chkQuest or
 * chkQuestAll, then reads the states back through statesOf or getQuestState and the side effects
 * from the recording root and sender. In the state strings 0 is ready, 1 is cleared and 2 is done.
 * Some quest types compare the value passed in, while the stage and armour-grade types read stored
 * data, which therefore has to be in place before the judging call.
 */
#include "game/gameManager/QuestTestEnv.hpp"

namespace {

using Q = QuestMgr;

// The base set-up has to run first, since loadQuests works on the environment it prepares. Loading
// an empty list then gives the tests a start where all quests are ready.
class QuestJudgeTest : public QuestTestEnv {
  protected:
    void SetUp() override {
        QuestTestEnv::SetUp();
        loadQuests({}, emptyQuestList());
    }
};

// The result is the highest index that turned cleared in this call, or -1 when none did.
// Thresholds are inclusive: 4 wins clear nothing, while 5 wins clear index 0.
TEST_F(QuestJudgeTest, ValueTypesFromATableOfValues) {
    struct Case {
        int type;
        int value;
        const char* states;  // from all ready
        int result;
    };
    const Case cases[] = {
        {Q::QUEST_WIN, 4, "0000000000", -1},
        {Q::QUEST_WIN, 5, "1000000000", 0},
        {Q::QUEST_WIN, 999, "1111111110", 8},
        {Q::QUEST_WIN, 1000, "1111111111", 9},
        {Q::QUEST_WINNING, 1, "0000000000", -1},
        {Q::QUEST_WINNING, 7, "1110000000", 2},
        {Q::QUEST_WINNING, 0, "0000000000", -1},
        {Q::QUEST_TIER, 0, "0000", -1},  // Bronze has no quest
        {Q::QUEST_TIER, 2, "1100", 1},   // straight to Gold meets Silver too
        {Q::QUEST_TIER, 4, "1111", 3},
        {Q::QUEST_DUZI_LV, 9, "1000000000", 0},
        {Q::QUEST_DUZI_LV, 50, "1111111111", 9},
        {Q::QUEST_UPG_EQP, 0, "000000", -1},
        {Q::QUEST_UPG_EQP, 1, "100000", 0},
        {Q::QUEST_UPG_EQP, 199, "111110", 4},
        {Q::QUEST_SLOT_EQP, 20, "0000", -1},
        {Q::QUEST_SLOT_EQP, 25, "1000", 0},  // the first expansion meets the first quest
        {Q::QUEST_SLOT_EQP, 79, "1110", 2},
        {Q::QUEST_ATT_UP, 4, "000000000", -1},
        {Q::QUEST_DEF_UP, 10, "110000000", 1},
        {Q::QUEST_STA_UP, 45, "111111111", 8},
        {Q::QUEST_SKL_UP, 49, "111111111", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " value " + std::to_string(c.value));
        // Judging never takes a cleared state back, so rows would leak into each other without
        // this reload. The streak row with value 0 comes right after the one with 7 and would
        // still read "1110000000".
        loadQuests({}, emptyQuestList());
        EXPECT_EQ(quests().chkQuest(c.type, c.value), c.result);
        EXPECT_EQ(statesOf(c.type), c.states);
    }
}

TEST_F(QuestJudgeTest, OnlyReadyQuestsTurnCleared) {
    nlohmann::json list = emptyQuestList();
    // A short string with mixed states: index 0 is done, 1 is ready, 2 is cleared, 3 is ready, and
    // the rest are filled up as ready.
    list[0]["win"] = "2010";
    loadQuests({}, list);
    // 50 wins meet the thresholds 5, 10, 30 and 50, which are indexes 0 to 3. Only 1 and 3 were
    // ready, so they alone turn, the done quest keeps its 2, and the result is 3.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_WIN, 50), 3);
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "2111000000");
}

TEST_F(QuestJudgeTest, SeveralWinsClearedTogether) {
    // 30 meets 5, 10 and 30, so three quests turn in one call and index 2 comes back. Toasts are
    // counted per quest, but the upload and the mark refresh happen once per call.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_WIN, 30, true), 2);
    EXPECT_EQ(root.toasts(),
              (std::vector<std::string>{"Clear quest!!\nVictory x5", "Clear quest!!\nVictory x10",
                                        "Clear quest!!\nVictory x30"}));
    // This has to stop the test on failure, because the next lines index posts[0].
    ASSERT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
    EXPECT_EQ(sender.posts[0]["quest_data"]["win"], "1110000000");
    EXPECT_EQ(sender.posts[0]["dcode"], "D0001");
    EXPECT_EQ(root.markRefreshes, 1);

    // Judged again, nothing is new.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_WIN, 30, true), -1);
    EXPECT_EQ(root.toasts().size(), 3U);
    EXPECT_EQ(sender.posts.size(), 1U);
    EXPECT_EQ(root.markRefreshes, 1);
}

TEST_F(QuestJudgeTest, WhichTypesUploadAtOnce) {
    struct Case {
        int type;
        int value;
        bool uploads;
    };
    // The values are high enough to clear at least one quest in their row, so a missing post means
    // the type holds its upload back, not that nothing was cleared.
    const Case cases[] = {
        {Q::QUEST_TIER, 4, true},      {Q::QUEST_WIN, 1000, true},     {Q::QUEST_WINNING, 50, true},
        {Q::QUEST_UPG_EQP_D, 0, true}, {Q::QUEST_UPG_EQP, 200, false}, {Q::QUEST_SLOT_EQP, 80, false},
        {Q::QUEST_DUZI_LV, 50, false}, {Q::QUEST_ATT_UP, 45, false},   {Q::QUEST_SKL_UP, 45, false},
        {Q::QUEST_STAGE, 0, false},
    };
    // The armour-grade and stage rows pass 0 because their types ignore the value. They are met by
    // this D item and by the first digit of the clear string, so both must be stored before the
    // loop.
    EqpMgr::getInstance().setUserEqpData(nlohmann::json::array({eqpEntry(1, "HD11", "D0001", 456)}));
    setDuzi(0, duziEntry("D0001", 0, "1000000000000000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        loadQuests({}, emptyQuestList());
        // The recorders keep adding up across calls, so they are emptied to make the counts below
        // belong to this row alone.
        sender.posts.clear();
        root.popups.clear();
        root.markRefreshes = 0;
        EXPECT_GE(quests().chkQuest(c.type, c.value, true), 0);
        EXPECT_EQ(sender.posts.size(), c.uploads ? 1U : 0U);
        EXPECT_FALSE(root.toasts().empty());
        EXPECT_EQ(root.markRefreshes, 1);
        // Without notify nothing is announced or sent, but the mark still refreshes.
        loadQuests({}, emptyQuestList());
        sender.posts.clear();
        root.popups.clear();
        root.markRefreshes = 0;
        EXPECT_GE(quests().chkQuest(c.type, c.value, false), 0);
        EXPECT_TRUE(sender.posts.empty());
        EXPECT_TRUE(root.toasts().empty());
        EXPECT_EQ(root.markRefreshes, 1);
    }
}

TEST_F(QuestJudgeTest, LevelQuestsAnnounceEachUploadNothingAndRefreshTheMark) {
    // Level 50 meets all ten thresholds from 5 to 50, hence index 9 and ten toasts from a single
    // call.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_DUZI_LV, 50, true), 9);
    ASSERT_EQ(root.toasts().size(), 10U);
    EXPECT_EQ(root.toasts().front(), "Clear quest!!\nAchieve Dinobot level 5");
    EXPECT_EQ(root.toasts().back(), "Clear quest!!\nAchieve Dinobot level 50");
    EXPECT_TRUE(sender.posts.empty());
    EXPECT_EQ(root.markRefreshes, 1);
}

TEST_F(QuestJudgeTest, DailyQuestsClearOnceAndReportTheirName) {
    struct Case {
        int type;
        const char* key;
        const char* title;
    };
    const Case cases[] = {
        {Q::QUEST_DAY_STAGE, "dayStage", "[Daily] Win one stage battle"},
        {Q::QUEST_DAY_ARENA, "dayArena", "[Daily] Win one Arena battle"},
        {Q::QUEST_DAY_DRAW, "dayDraw", "[Daily] One purchase of equipment"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        sender.posts.clear();
        root.popups.clear();
        // A daily quest returns -1 even when it has just cleared, so a caller can't learn the
        // outcome from the result and has to read the state instead.
        EXPECT_EQ(quests().chkQuest(c.type, 0, true), -1);
        EXPECT_EQ(quests().getQuestState(c.type), Q::QUEST_CLEAR);
        EXPECT_EQ(root.toasts(), std::vector<std::string>{std::string("Clear quest!!\n") + c.title});
        ASSERT_EQ(sender.posts.size(), 1U);
        // Comparing the dumped text checks the order of the keys as well as their values, since
        // ordered_json keeps them as inserted.
        EXPECT_EQ(
            sender.posts[0].dump(),
            (nlohmann::ordered_json{{"flag", "update_day_quest"}, {"qtype", c.key}, {"qdata", 1}}).dump());
        // Cleared already: left alone.
        EXPECT_EQ(quests().chkQuest(c.type, 0, true), -1);
        EXPECT_EQ(sender.posts.size(), 1U);
    }
    // The counter isn't reset inside the loop, so zero here covers both judgements of all three
    // daily types.
    EXPECT_EQ(root.markRefreshes, 0);
}

TEST_F(QuestJudgeTest, StartQuestClearsAndUploadsWithoutRefreshingTheMark) {
    // Like the daily types, the start quest has no index to report and gives -1 although it
    // clears.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_START, 0, true), -1);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_CLEAR);
    EXPECT_EQ(root.toasts(), std::vector<std::string>{"Clear quest!!\nTyrannosaurus start"});
    ASSERT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
    EXPECT_EQ(sender.posts[0]["quest_data"]["st"], "1");
    EXPECT_EQ(root.markRefreshes, 0);
    // A silent judgement of a ready start quest sends nothing.
    DataMgr::getInstance().setUserDuzi(1);
    // Start states are kept per dinobot, so after the switch to position 1 this quest is ready
    // again. It clears, but without notify the post count stays at 1.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_START), -1);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_CLEAR);
    EXPECT_EQ(sender.posts.size(), 1U);
}

TEST_F(QuestJudgeTest, StageQuestsReadTheMainDinobotsClears) {
    // Cleared: A Normal, B Very Hard and F.
    setDuzi(0, duziEntry("D0001", 0, "1000010000000001"));
    // The 999 plays no part; the digits of the clear string decide. Stages take three digits each,
    // Normal, Hard and Very Hard, so B Very Hard is 1 * 3 + 2 = 5, and F starts at 5 * 3 = 15.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_STAGE, 999, true), 15);
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "1000010000000001");
    EXPECT_EQ(root.toasts(), (std::vector<std::string>{"Clear quest!!\nOld Forest Normal clear",
                                                       "Clear quest!!\nWrecked City Very Hard clear",
                                                       "Clear quest!!\nSecret Laboratory Very Hard clear"}));
    EXPECT_TRUE(sender.posts.empty());

    // The stage map records a new clear; the next judgement picks it up.
    DataMgr::getInstance().setStageClear("C", 1, "1");
    // C with difficulty 1 is 2 * 3 + 1 = 7. The result is 7 and not 15, because index 15 was
    // cleared earlier and only new clears count.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_STAGE), 7);
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "1000010100000001");
}

TEST_F(QuestJudgeTest, GradeQuestsLookAtEveryItemOfTheMainDinobot) {
    // Ownership is matched by dinobot code, and an item counts whether worn or not. The S item
    // belongs to D0002 and must stay out of the result while D0001 is the main dinobot.
    EqpMgr::getInstance().setUserEqpData(nlohmann::json::array({
        eqpEntry(1, "HD11", "D0001", 456),    // D level 20, not worn
        eqpEntry(2, "BC12", "D0001", 880),    // C level 11
        eqpEntry(3, "LS13", "D0002", 55100),  // S level 20 of another dinobot
    }));
    struct Case {
        int type;
        const char* states;
        int result;
    };
    // Grades are judged apart from each other: the D item at level 20 meets all four D quests, the
    // C item at level 11 only those for levels 5 and 10.
    const Case cases[] = {
        {Q::QUEST_UPG_EQP_D, "1111", 3},  {Q::QUEST_UPG_EQP_C, "1100", 1},  {Q::QUEST_UPG_EQP_B, "0000", -1},
        {Q::QUEST_UPG_EQP_A, "0000", -1}, {Q::QUEST_UPG_EQP_S, "0000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quests().chkQuest(c.type, 999), c.result) << c.type;
        EXPECT_EQ(statesOf(c.type), c.states) << c.type;
    }
    DataMgr::getInstance().setUserDuzi(1);
    // With position 1 as main dinobot the S item counts at last, and its level 20 meets all four
    // quests. The D states read ready again because they too are kept per dinobot.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_UPG_EQP_S), 3);
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP_D), "0000");
}

TEST_F(QuestJudgeTest, PerDinobotQuestsAreSeparate) {
    quests().chkQuest(Q::QUEST_WIN, 10);
    quests().chkQuest(Q::QUEST_START);
    quests().chkQuest(Q::QUEST_UPG_EQP, 10);
    DataMgr::getInstance().setUserDuzi(6);
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "0000000000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_READY);
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "110000");  // the account's
    // The account's upgrade quests stand cleared at this point, yet the answer is false, so a
    // cleared account quest alone doesn't make chkClear true.
    EXPECT_FALSE(quests().chkClear());
    quests().chkQuest(Q::QUEST_WIN, 5);
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "1000000000");
    DataMgr::getInstance().setUserDuzi(0);
    // Position 0 kept its two cleared wins from the start of the test; judging position 6 with 5
    // wins didn't touch them.
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "1100000000");
    EXPECT_TRUE(quests().chkClear());
}

TEST_F(QuestJudgeTest, JudgingAllIsSilentAndUploadsOnlyForArmourGrades) {
    DataMgr& data = DataMgr::getInstance();
    data.setMyMaxUpg(10);
    data.setSlotEqp(30);
    data.setTierData(3, 0, 0, 50, 0, "N", "Y");
    // The experience table is indexed by level minus one, so entry 19 is level 20. The last list
    // holds the lab levels in the order attack, defence, stamina, skill: 10 clears two quests, 5
    // one, 0 none and 45 all nine.
    setDuzi(0,
            duziEntry("D0001", DuziMgr::DUZI_EXP_TABLE[19], "1110000000000000", {10, 5, 0, 45}));  // level 20
    quests().chkQuestAll();
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "110000");
    EXPECT_EQ(statesOf(Q::QUEST_SLOT_EQP), "1100");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_CLEAR);
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "1110000000000000");
    EXPECT_EQ(statesOf(Q::QUEST_TIER), "1110");
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "1111000000");
    EXPECT_EQ(statesOf(Q::QUEST_WINNING), "0000000000");  // no battle set up yet in this run
    EXPECT_EQ(statesOf(Q::QUEST_DUZI_LV), "1111000000");
    EXPECT_EQ(statesOf(Q::QUEST_ATT_UP), "110000000");
    EXPECT_EQ(statesOf(Q::QUEST_DEF_UP), "100000000");
    EXPECT_EQ(statesOf(Q::QUEST_STA_UP), "000000000");
    EXPECT_EQ(statesOf(Q::QUEST_SKL_UP), "111111111");
    // chkQuestAll leaves the daily quests alone, since they depend on an event and not on a stored
    // value.
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_READY);
    EXPECT_TRUE(root.toasts().empty());
    EXPECT_TRUE(sender.posts.empty());  // no armour-grade quest turned cleared

    // With a streak running and a level-5 item, the grade quest uploads once.
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    ArenaMgr::getInstance().setWinninNum(7);
    EqpMgr::getInstance().setUserEqpData(nlohmann::json::array({eqpEntry(1, "HB11", "D0001", 1290)}));
    // There is no reload before this second run, so what cleared above stays cleared. Only the
    // streak and B-grade quests can turn, and the B-grade one causes the single upload even though
    // the run is silent.
    quests().chkQuestAll();
    EXPECT_EQ(statesOf(Q::QUEST_WINNING), "1110000000");
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP_B), "1000");
    EXPECT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
    EXPECT_EQ(sender.posts[0]["quest_data"]["upgEqpB"], "1000");
    EXPECT_TRUE(root.toasts().empty());
}

TEST_F(QuestJudgeTest, AnnouncementsInEachLanguage) {
    Lang::set("ko");
    // toastQuestClear only announces; no state is judged. The text is built at the call, so each
    // message keeps the language set just before it.
    quests().toastQuestClear(Q::QUEST_WIN, 0);
    Lang::set("ja");
    quests().toastQuestClear(Q::QUEST_WIN, 0);
    Lang::set("en");
    quests().toastQuestClear(Q::QUEST_WIN, 0);
    EXPECT_EQ(root.toasts(),
              (std::vector<std::string>{"퀘스트 클리어!!\n승리 횟수 5 달성",
                                        "クエスト成功!!\n勝利回数5回達成", "Clear quest!!\nVictory x5"}));
    EXPECT_EQ(root.popups[0].first, "topMsg");
}

TEST_F(QuestJudgeTest, QuestsMetWithoutARootStillClear) {
    quests().init(nlohmann::json::object(), emptyQuestList(), nullptr);
    // With a null root there is nowhere to show a toast or refresh the mark, even though notify is
    // on. Both steps must be skipped without stopping the state change or the upload.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_WIN, 10, true), 1);
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "1100000000");
    EXPECT_EQ(sender.posts.size(), 1U);
}

}  // namespace
