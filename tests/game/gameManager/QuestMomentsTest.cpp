// Each judging moment of the game, with the state its caller has stored just before.
#include "game/gameManager/QuestTestEnv.hpp"

namespace {

using Q = QuestMgr;

// Loads an empty list after the base set-up, so a cleared state seen in a test comes from the
// moment it triggers.
class QuestMomentsTest : public QuestTestEnv {
  protected:
    void SetUp() override {
        QuestTestEnv::SetUp();
        loadQuests({}, emptyQuestList());
    }
};

TEST_F(QuestMomentsTest, EnteringTheBaseAnnouncesTheStartQuestAndJudgesTheRestSilently) {
    setDuzi(
        0, duziEntry("D0001", DuziMgr::DUZI_EXP_TABLE[9], "1000000000000000"));  // level 10, A Normal cleared
    DataMgr::getInstance().setSlotEqp(25);
    // Only the start quest is judged with notify. Level 10 meets the level quests for 5 and 10,
    // and the stage and slot quests turn as well, but none of these gives a toast or a post.
    quests().chkEnterBase();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_CLEAR);
    EXPECT_EQ(root.toasts(), std::vector<std::string>{"Clear quest!!\nTyrannosaurus start"});
    EXPECT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
    EXPECT_EQ(statesOf(Q::QUEST_DUZI_LV), "1100000000");
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "1000000000000000");
    EXPECT_EQ(statesOf(Q::QUEST_SLOT_EQP), "1000");
    EXPECT_TRUE(quests().chkClear());

    // The next entry finds nothing new.
    quests().chkEnterBase();
    EXPECT_EQ(root.toasts().size(), 1U);
    EXPECT_EQ(sender.posts.size(), 1U);
}

TEST_F(QuestMomentsTest, ArmourEnhancementJudgesTheAccountCountThenEveryGrade) {
    DataMgr::getInstance().setMyMaxUpg(10);
    EqpMgr::getInstance().setUserEqpData(
        nlohmann::json::array({eqpEntry(1, "HD11", "D0001", 171)}));  // D level 10
    // The order matters: the count is judged before the grades. The other way round, the D-grade
    // upload would go out with upgEqp still at "000000".
    quests().chkUpgEqpEnd();
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "110000");
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP_D), "1100");
    EXPECT_EQ(root.toasts(),
              (std::vector<std::string>{"Clear quest!!\nArmor Upgrade x1", "Clear quest!!\nArmor Upgrade x10",
                                        "Clear quest!!\nCreating a Level 5 or more D-grade armor",
                                        "Clear quest!!\nCreating a Level 10 or more D-grade armor"}));
    // The account count waits for the next upload; the grade quest uploads at once and carries it.
    ASSERT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
    EXPECT_EQ(sender.posts[0]["quest_data"]["upgEqp"], "110000");
    EXPECT_EQ(sender.posts[0]["quest_data"]["upgEqpD"], "1100");
}

TEST_F(QuestMomentsTest, ArmourDrawClearsTheDailyDrawQuest) {
    quests().chkBuyEqp();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW), Q::QUEST_CLEAR);
    ASSERT_EQ(sender.posts.size(), 1U);
    EXPECT_EQ(sender.posts[0]["flag"], "update_day_quest");
    EXPECT_EQ(sender.posts[0]["qtype"], "dayDraw");
    EXPECT_EQ(sender.posts[0]["qdata"], 1);
    // A second draw on the same day finds the quest cleared and must not post again.
    quests().chkBuyEqp();
    EXPECT_EQ(sender.posts.size(), 1U);
}

TEST_F(QuestMomentsTest, SlotExpansionComparesTheWholeCapacity) {
    // The value is the total capacity, not the number of slots added. A capacity of 20 meets no
    // quest and 25 meets the first.
    DataMgr::getInstance().setSlotEqp(25);
    quests().chkExSlotEqp();
    EXPECT_EQ(statesOf(Q::QUEST_SLOT_EQP), "1000");
    EXPECT_EQ(root.toasts(), std::vector<std::string>{"Clear quest!!\n25armor slots to expand"});
    EXPECT_TRUE(sender.posts.empty());
}

TEST_F(QuestMomentsTest, LabUpgradeJudgesTheKindUpgraded) {
    const auto record = DuziMgr::getInstance().getMyDuziData();
    // The loop dereferences this record, so the test has to stop here if there is none.
    ASSERT_TRUE(record);
    const int types[] = {Q::QUEST_ATT_UP, Q::QUEST_DEF_UP, Q::QUEST_STA_UP, Q::QUEST_SKL_UP};
    for (int kind = 0; kind < 4; ++kind) {
        // Kinds 0 to 3 get the levels 10, 15, 20 and 25, which clear two, three, four and five
        // quests. As the counts differ, judging the wrong kind would show up below.
        record->setDuziUpLv(kind, 10 + 5 * kind);
        quests().chkUpgDuzi(kind);
    }
    EXPECT_EQ(statesOf(types[0]), "110000000");
    EXPECT_EQ(statesOf(types[1]), "111000000");
    EXPECT_EQ(statesOf(types[2]), "111100000");
    EXPECT_EQ(statesOf(types[3]), "111110000");
    EXPECT_TRUE(sender.posts.empty());
    quests().chkUpgDuzi(4);
    quests().chkUpgDuzi(-1);
    // The 14 toasts all come from the loop, so the kinds 4 and -1, just outside the valid range,
    // were ignored.
    EXPECT_EQ(root.toasts().size(), 2U + 3U + 4U + 5U);
}

TEST_F(QuestMomentsTest, WonStageBattle) {
    // A first clear of A Hard, recorded by the battle screen just before.
    setDuzi(0, duziEntry("D0001", 0, "0100000000000000"));
    // True marks a first clear, which has the stage quests judged before the daily one; the toasts
    // keep that order. Stage quests don't upload at once, so the only post is the daily one.
    quests().chkStageWin(true);
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "0100000000000000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_CLEAR);
    EXPECT_EQ(root.toasts(), (std::vector<std::string>{"Clear quest!!\nOld Forest Hard clear",
                                                       "Clear quest!!\n[Daily] Win one stage battle"}));
    ASSERT_EQ(sender.flags(), std::vector<std::string>{"update_day_quest"});
    EXPECT_EQ(sender.posts[0]["qtype"], "dayStage");

    // A stage cleared before does not judge the stage quests again.
    loadQuests({}, emptyQuestList());
    sender.posts.clear();
    // The stored clear string still holds the A Hard digit, so the stage states would turn if they
    // were judged. They stay at zero, while the daily quest clears on any win.
    quests().chkStageWin(false);
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "0000000000000000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_CLEAR);
}

TEST_F(QuestMomentsTest, MainDinobotExperienceJudgesItsLevelPartnersDoNot) {
    const auto main = DuziMgr::getInstance().getMyDuziData();
    const auto partner = DuziMgr::getInstance().getMyDuziData(1);
    // No judging method is called here: updateExp itself sets off the level quests, and only for
    // the main dinobot.
    partner->updateExp(DuziMgr::DUZI_EXP_TABLE[29]);  // level 30
    EXPECT_TRUE(root.toasts().empty());
    main->updateExp(DuziMgr::DUZI_EXP_TABLE[14]);  // level 15
    EXPECT_EQ(statesOf(Q::QUEST_DUZI_LV), "1110000000");
    EXPECT_EQ(root.toasts().size(), 3U);
    EXPECT_TRUE(sender.posts.empty());
    DataMgr::getInstance().setUserDuzi(1);
    // The partner is level 30, yet its states are still ready when it becomes the main dinobot.
    // Its earlier gain wasn't judged, and switching alone judges nothing.
    EXPECT_EQ(statesOf(Q::QUEST_DUZI_LV), "0000000000");
}

TEST_F(QuestMomentsTest, ArenaSaveJudgesStreakWinsAndTheDailyArenaQuestWhenWon) {
    DataMgr::getInstance().setTierData(0, 0, 0, 5, 0, "N", "Y");
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    ArenaMgr::getInstance().setWinninNum(2);
    // The win total and the streak must be stored before this call, which reads both. A total of 5
    // and a streak of 2 each meet the first quest of their type.
    quests().chkArenaSaved(true);
    EXPECT_EQ(statesOf(Q::QUEST_WINNING), "1000000000");
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "1000000000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_ARENA), Q::QUEST_CLEAR);
    // Streak, wins and daily quest are judged one after the other, and each posts for itself,
    // hence two update_quest posts instead of one combined upload.
    EXPECT_EQ(sender.flags(), (std::vector<std::string>{"update_quest", "update_quest", "update_day_quest"}));
    EXPECT_EQ(sender.posts[2]["qtype"], "dayArena");
    // The last upload carries both battle strings.
    EXPECT_EQ(sender.posts[1]["quest_data"]["winning"], "1000000000");
    EXPECT_EQ(sender.posts[1]["quest_data"]["win"], "1000000000");
}

TEST_F(QuestMomentsTest, LostArenaBattleLeavesTheDailyArenaQuest) {
    DataMgr::getInstance().setTierData(0, 0, 0, 10, 3, "N", "Y");
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    ArenaMgr::getInstance().setWinninNum(0);
    // False holds back only the daily quest. The total of 10 wins is still compared and clears two
    // quests, while the streak of 0 clears none, which leaves one upload.
    quests().chkArenaSaved(false);
    EXPECT_EQ(statesOf(Q::QUEST_WINNING), "0000000000");
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "1100000000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_ARENA), Q::QUEST_READY);
    EXPECT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
}

TEST_F(QuestMomentsTest, TierRiseJudgesTheNewTier) {
    DataMgr::getInstance().setTierData(2, 0, 0, 0, 0, "N", "Y");
    // Tier 2 meets index 0 for Silver and index 1 for Gold. Both are announced, but they share one
    // upload and one mark refresh.
    quests().chkTierUp();
    EXPECT_EQ(statesOf(Q::QUEST_TIER), "1100");
    EXPECT_EQ(root.toasts(), (std::vector<std::string>{"Clear quest!!\nSilver Rank Achieved",
                                                       "Clear quest!!\nGold Rank Achieved"}));
    EXPECT_EQ(sender.flags(), std::vector<std::string>{"update_quest"});
    EXPECT_EQ(root.markRefreshes, 1);
}

}  // namespace
