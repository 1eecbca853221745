/*
 * Checks how quest states travel between the strings of the game info and the manager, in both
 * directions. Loading splits the data in two: account and daily quests come from one object, the
 * rest from a list with one entry per roster position. Reading back through statesOf or
 * getQuestState depends on which dinobot is the main one, so tests switch it with setUserDuzi
 * before they look. The last tests cover the way out, in the full upload object and in the string
 * sent for a claim.
 */
#include "game/gameManager/QuestTestEnv.hpp"

namespace {

using Q = QuestMgr;

// There is no set-up of its own here, so a test that reads states through the manager has to load
// its quests first.
class QuestStringsTest : public QuestTestEnv {};

TEST_F(QuestStringsTest, ReadingShortLongAndOddStrings) {
    struct Case {
        const char* text;
        int count;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"1200", 4, {1, 2, 0, 0}},   {"", 4, {0, 0, 0, 0}},
        {"120001", 4, {1, 2, 0, 0}},  // characters past the count are ignored
        {"2", 4, {2, 0, 0, 0}},       // missing characters read ready
        {"1x9-", 4, {1, 0, 0, 0}},    // anything but 1 and 2 reads ready
        {"0123", 4, {0, 1, 2, 0}},   {"2222222222", 10, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        // The result has exactly as many states as asked for, whatever the length of the text, so
        // callers can index it up to the count.
        EXPECT_EQ(Q::readQuestStr(c.text, c.count), c.states) << c.text;
    }
}

TEST_F(QuestStringsTest, WritingIsFullLengthWithoutSeparators) {
    EXPECT_EQ(Q::writeQuestStr({1, 2, 0, 0}), "1200");
    EXPECT_EQ(Q::writeQuestStr({0, 0, 0, 0, 0, 0}), "000000");
    // No states give an empty string, with no padding, because the writer takes its length from
    // the list alone.
    EXPECT_EQ(Q::writeQuestStr({}), "");
}

TEST_F(QuestStringsTest, GameInfoStringsGiveStates) {
    nlohmann::json list = emptyQuestList();
    list[0]["tier"] = "1200";
    list[0]["win"] = "21";
    list[0]["stage"] = "1111111111111111";
    list[0]["attUp"] = "120001";  // longer than 9 is cut at 9: 1, 2, 0, 0, 0, 1, 0, 0, 0
    list[0]["st"] = "2";
    // A daily quest needs two keys: the one ending in T says whether the stored digit still holds,
    // the other is the digit itself. dayArena is valid with 0 and so reads ready.
    loadQuests({{"dayStageT", "1"},
                {"dayStage", "1"},
                {"dayArenaT", "1"},
                {"dayArena", "0"},
                {"dayDrawT", "1"},
                {"dayDraw", "2"},
                {"upgEqp", "1100"},
                {"slotEqp", "2"}},
               list);
    EXPECT_EQ(statesOf(Q::QUEST_TIER), "1200");
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "2100000000");
    EXPECT_EQ(statesOf(Q::QUEST_STAGE), "1111111111111111");
    EXPECT_EQ(statesOf(Q::QUEST_ATT_UP), "120001000");
    EXPECT_EQ(statesOf(Q::QUEST_DEF_UP), "000000000");
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "110000");
    EXPECT_EQ(statesOf(Q::QUEST_SLOT_EQP), "2000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_DONE);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_CLEAR);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_ARENA), Q::QUEST_READY);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW), Q::QUEST_DONE);
    // The single-quest types ignore the index.
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW, 5), Q::QUEST_DONE);
}

// The digit counts only when the validity is exactly "1". An empty text or "Y" makes a stored 2
// read as ready, and so does an unknown digit such as 7 even while valid.
TEST_F(QuestStringsTest, DailyStatesHoldOnlyWhileTheServerMarksThemValid) {
    struct Case {
        const char* validity;
        const char* digit;
        int state;
    };
    const Case cases[] = {
        {"1", "2", Q::QUEST_DONE},  // claimed today: cannot clear again
        {"1", "1", Q::QUEST_CLEAR}, {"1", "0", Q::QUEST_READY},
        {"0", "2", Q::QUEST_READY},  // a new day: ready whatever the digit says
        {"0", "1", Q::QUEST_READY}, {"", "2", Q::QUEST_READY},
        {"Y", "2", Q::QUEST_READY}, {"1", "7", Q::QUEST_READY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.validity) + "/" + c.digit);
        loadQuests({{"dayStageT", c.validity},
                    {"dayStage", c.digit},
                    {"dayArenaT", c.validity},
                    {"dayArena", c.digit},
                    {"dayDrawT", c.validity},
                    {"dayDraw", c.digit}},
                   emptyQuestList());
        // The same pair was loaded for all three daily types, so each row proves that they follow
        // one rule.
        for (const int type : {Q::QUEST_DAY_STAGE, Q::QUEST_DAY_ARENA, Q::QUEST_DAY_DRAW}) {
            EXPECT_EQ(quests().getQuestState(type), c.state) << type;
        }
    }
}

TEST_F(QuestStringsTest, DailyResetComesWithTheNextGameInfo) {
    loadQuests({{"dayStageT", "1"}, {"dayStage", "2"}}, emptyQuestList());
    // A daily quest returns -1 whether it clears or not, so the state and the empty post list
    // below are what show that a done quest was left alone.
    EXPECT_EQ(quests().chkQuest(Q::QUEST_DAY_STAGE, 0, true), -1);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_DONE);
    EXPECT_TRUE(sender.posts.empty());
    // The server's next day: the stored "2" is no longer valid.
    loadQuests({{"dayStageT", "0"}, {"dayStage", "2"}}, emptyQuestList());
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_READY);
    // With the old digit dropped, the quest can be cleared again, and the state goes from ready to
    // cleared instead of back to done.
    quests().chkQuest(Q::QUEST_DAY_STAGE, 0, true);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_CLEAR);
}

TEST_F(QuestStringsTest, EachRosterPositionHasItsOwnStrings) {
    nlohmann::json list = emptyQuestList();
    for (int d = 0; d < Q::DUZI_COUNT; ++d) {
        // Position d gets d twos, so no two positions share a string and a mix-up between them
        // would show. Position 0 gets an empty string.
        list[static_cast<std::size_t>(d)]["winning"] = std::string(static_cast<std::size_t>(d), '2');
        list[static_cast<std::size_t>(d)]["st"] = d % 2 == 0 ? "2" : "0";
    }
    loadQuests({{"upgEqp", "2"}}, list);
    for (int d = 0; d < Q::DUZI_COUNT; ++d) {
        DataMgr::getInstance().setUserDuzi(d);
        std::string expected(static_cast<std::size_t>(d), '2');
        // Pads the expectation to the full ten states: position 3 goes from "222" to "2220000000".
        expected.resize(10, '0');
        EXPECT_EQ(statesOf(Q::QUEST_WINNING), expected) << d;
        EXPECT_EQ(quests().getQuestState(Q::QUEST_START), d % 2 == 0 ? Q::QUEST_DONE : Q::QUEST_READY);
        // Account quests are the same from every dinobot.
        EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "200000");
    }
}

TEST_F(QuestStringsTest, MalformedListsReadAsReady) {
    nlohmann::json shortList = nlohmann::json::array({{{"tier", "11"}}});  // one entry, most keys missing
    const nlohmann::json lists[] = {shortList, nlohmann::json(), nlohmann::json("x"),
                                    nlohmann::json::object()};
    for (const auto& list : lists) {
        // The account part is wrong as well, an array where an object belongs, and has to read as
        // if all its keys were missing.
        loadQuests(nlohmann::json::array(), list);
        DataMgr::getInstance().setUserDuzi(0);
        // Only the one-entry list is an array. Its "11" is filled up to "1100", while the other
        // shapes give no states at all.
        EXPECT_EQ(statesOf(Q::QUEST_TIER), list.is_array() ? "1100" : "0000");
        EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "000000");
        DataMgr::getInstance().setUserDuzi(5);
        // Position 5 lies past the end of the one-entry list, which must read as ready and not
        // fail.
        EXPECT_EQ(statesOf(Q::QUEST_TIER), "0000");
        EXPECT_EQ(statesOf(Q::QUEST_SKL_UP), "000000000");
    }
    // Numbers where strings belong are read by their digits.
    nlohmann::json numbers = emptyQuestList();
    numbers[0]["tier"] = 1200;
    numbers[0]["st"] = 1;
    // The loop above left position 5 as the main dinobot, but the numbers were put into entry 0.
    DataMgr::getInstance().setUserDuzi(0);
    loadQuests({{"upgEqp", 110000}, {"dayDrawT", 1}, {"dayDraw", 2}}, numbers);
    EXPECT_EQ(statesOf(Q::QUEST_TIER), "1200");
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "110000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_CLEAR);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW), Q::QUEST_DONE);
}

TEST_F(QuestStringsTest, InitReplacesEveryState) {
    nlohmann::json list = emptyQuestList();
    list[3]["duziLv"] = "2222";
    loadQuests({{"slotEqp", "1111"}, {"dayArenaT", "1"}, {"dayArena", "1"}}, list);
    DataMgr::getInstance().setUserDuzi(3);
    // Clears all ten win quests by judging, so the reload below has to wipe states earned in play
    // as well as those loaded from strings.
    quests().chkQuest(Q::QUEST_WIN, 1000);
    loadQuests({}, emptyQuestList());
    EXPECT_EQ(statesOf(Q::QUEST_DUZI_LV), "0000000000");
    EXPECT_EQ(statesOf(Q::QUEST_WIN), "0000000000");
    EXPECT_EQ(statesOf(Q::QUEST_SLOT_EQP), "0000");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_ARENA), Q::QUEST_READY);
}

TEST_F(QuestStringsTest, UploadObjectHoldsAccountAndMainDinobotStrings) {
    nlohmann::json list = emptyQuestList();
    list[2]["tier"] = "12";
    list[2]["st"] = "1";
    list[2]["sklUp"] = "2";
    // Position 0 gets other tier states than position 2, so an upload built from the wrong dinobot
    // would carry "2222".
    list[0]["tier"] = "2222";
    loadQuests({{"upgEqp", "21"}, {"slotEqp", "1"}, {"dayStageT", "1"}, {"dayStage", "1"}}, list);
    DataMgr::getInstance().setUserDuzi(2);
    // Strings go out at full length even when they came in short: "21" becomes "210000" and the
    // start quest stays a single digit.
    const nlohmann::ordered_json expected = {
        {"upgEqp", "210000"},          {"slotEqp", "1000"},      {"st", "1"},
        {"stage", "0000000000000000"}, {"tier", "1200"},         {"win", "0000000000"},
        {"winning", "0000000000"},     {"duziLv", "0000000000"}, {"upgEqpD", "0000"},
        {"upgEqpC", "0000"},           {"upgEqpB", "0000"},      {"upgEqpA", "0000"},
        {"upgEqpS", "0000"},           {"attUp", "000000000"},   {"defUp", "000000000"},
        {"staUp", "000000000"},        {"sklUp", "200000000"},
    };
    // Same keys in the same order, daily states left out.
    EXPECT_EQ(quests().getSaveObj().dump(), expected.dump());
}

TEST_F(QuestStringsTest, ClaimStringMarksOnlyTheClaimedIndex) {
    nlohmann::json list = emptyQuestList();
    list[0]["st"] = "1";
    list[0]["win"] = "12";
    loadQuests({{"upgEqp", "111000"}, {"dayDrawT", "1"}, {"dayDraw", "1"}}, list);
    // Index 2 goes from 1 to 2 in a copy of the string, and the stored states stay as they are. A
    // failed claim therefore leaves nothing to undo.
    EXPECT_EQ(quests().getSaveTempStr(Q::QUEST_UPG_EQP, 2), "112000");
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "111000");  // unchanged until the reply
    // The loaded "12" already has index 1 done, so marking index 0 gives two twos, followed by the
    // usual padding.
    EXPECT_EQ(quests().getSaveTempStr(Q::QUEST_WIN, 0), "2200000000");
    EXPECT_EQ(quests().getSaveTempStr(Q::QUEST_START, 0), "2");
    // Daily quests have no claim string, so the result is empty even though this one is cleared.
    // The type number 1 gets the same answer.
    EXPECT_EQ(quests().getSaveTempStr(Q::QUEST_DAY_DRAW, 0), "");
    EXPECT_EQ(quests().getSaveTempStr(1, 0), "");
}

}  // namespace
