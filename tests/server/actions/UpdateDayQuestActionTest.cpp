/*
 * Walks the daily quests through their three states, 0 ready, 1 cleared and 2 rewarded, by sending
 * requests to the server and reading the state back. A won save or a draw clears a quest, a claim
 * turns cleared into rewarded, and a report answers the current state. Nearly each step is checked
 * twice, in its own reply and in the game info fetched after it. Moving `now` forward moves the
 * server's day, which puts the quests back to ready.
 */
#include <functional>
#include <vector>

#include "server/ErrorCodes.hpp"
#include "tests/server/actions/QuestFixture.hpp"

namespace server::testing {
namespace {

using UpdateDayQuestActionTest = QuestFixture;

TEST_F(UpdateDayQuestActionTest, AQuestClearedByAWonSaveLastsTheServerDay) {
    ASSERT_EQ(code(winStage()), "TRUE");
    json reply = dayQuest("dayStage");
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "update_day_quest");
    EXPECT_EQ(reply["result"]["qtype"], "dayStage");
    EXPECT_EQ(reply["result"]["qdata"], 1);

    // Game info writes the states as texts, while the report's qdata above is a number.
    json cquest = info()["cquest_list"];
    EXPECT_EQ(cquest["dayStage"], "1");
    EXPECT_EQ(cquest["dayStageT"], "1");
    EXPECT_EQ(cquest["dayDrawT"], "0");
    EXPECT_EQ(cquest["dayArenaT"], "0");

    now += 86400;  // a new server day: the quest is ready again
    // The first answer is a copy taken before the clock moved, so game info has to be fetched
    // again.
    cquest = info()["cquest_list"];
    EXPECT_EQ(cquest["dayStage"], "0");
    EXPECT_EQ(cquest["dayStageT"], "0");
}

// The draw quest is cleared by the server's own draws; the client's report of it only reads
// the state back.
TEST_F(UpdateDayQuestActionTest, TheDrawQuestIsClearedByADrawNotByTheReport) {
    // The steps share one account and run in table order, each starting from the state the step
    // before it left.
    struct Step {
        const char* what;
        std::function<json()> act;
        const char* code;
        int qdataAfter;  // the state the next report answers, and game info shows
    };
    // The lambdas run only in the loop below. Type 22 is the draw quest: its claim answers E9004
    // at state 0, pays at 1 and answers E9005 at 2.
    const std::vector<Step> steps = {
        {"a fresh account's report", [this] { return dayQuest("dayDraw"); }, "TRUE", 0},
        {"a fresh account's claim", [this] { return claim(22, 0, ""); }, "E9004", 0},
        {"a draw", [this] { return drawArmour(); }, "TRUE", 1},
        {"the claim after it", [this] { return claim(22, 0, ""); }, "TRUE", 2},
        {"another draw the same day", [this] { return drawArmour(); }, "TRUE", 2},
        {"a second claim", [this] { return claim(22, 0, ""); }, "E9005", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(code(s.act()), s.code);
        // A report follows each step, so one that cleared the quest itself would show at once: the
        // claim in the second step would pay instead of answering E9004.
        const json report = dayQuest("dayDraw");
        ASSERT_EQ(code(report), "TRUE");
        EXPECT_EQ(report["result"]["qdata"], s.qdataAfter);
        EXPECT_EQ(info()["cquest_list"]["dayDraw"], std::to_string(s.qdataAfter));
    }
    now += 86400;  // the next day needs a draw of its own
    // The claim is the first request of the new day. It has to notice the change of day itself,
    // with no report or game info sent before it.
    EXPECT_EQ(code(claim(22, 0, "")), "E9004");
    ASSERT_EQ(code(drawArmour()), "TRUE");
    EXPECT_EQ(code(claim(22, 0, "")), "TRUE");
}

// The stage and arena quests are cleared by the server's own sight of a won battle's save;
// the client's report of them only reads the state back. A lost battle or a refused save
// clears nothing.
TEST_F(UpdateDayQuestActionTest, TheBattleQuestsAreClearedByAWonSaveNotByTheReport) {
    // A save passes its gold to the server, and the same amount is expected on the balance. A loss
    // pays a tenth of a win, 30 against 300 and 10 against 100.
    struct Quest {
        const char* key;
        int qtype;
        std::function<json(bool won, int gold)> save;
        int winGold, lossGold;
    };
    const std::vector<Quest> quests = {
        {"dayStage", 20, [this](bool won, int gold) { return saveStage(won, gold); }, 300, 30},
        {"dayArena", 21, [this](bool won, int gold) { return saveArena(won, gold); }, 100, 10},
    };
    for (const Quest& q : quests) {
        SCOPED_TRACE(q.key);
        // GoogleTest has already run SetUp once for this test. Running it again for each quest
        // keeps the stage quest's battles, claims and gold out of the arena quest's steps.
        SetUp();  // a fresh account
        struct Step {
            const char* what;
            std::function<json()> act;
            std::string code;
            int qdataAfter;  // the state the next report answers, and game info shows
            std::int64_t goldGained;
        };
        // These lambdas hold references to q and to each other's surroundings, so they and the
        // steps must stay inside this round of the loop.
        auto claimIt = [&] { return claim(q.qtype, 0, ""); };
        auto won = [&] { return q.save(true, q.winGold); };
        auto lost = [&] { return q.save(false, q.lossGold); };
        // Each claim proves what the step before it did to the state. The win of 100000 gold is
        // refused, and the E9004 after it shows that the refused save cleared nothing. A further
        // win after the claim still pays its gold but leaves the state at 2.
        const std::vector<Step> steps = {
            {"a fresh account's report", [&] { return dayQuest(q.key); }, "TRUE", 0, 0},
            {"a fresh account's claim", claimIt, "E9004", 0, 0},
            {"a lost battle", lost, "TRUE", 0, q.lossGold},
            {"the claim after it", claimIt, "E9004", 0, 0},
            {"a win saved above the ceiling", [&] { return q.save(true, 100000); },
             std::string(codes::REWARD_TOO_HIGH), 0, 0},
            {"the claim after it", claimIt, "E9004", 0, 0},
            {"a won battle", won, "TRUE", 1, q.winGold},
            {"the claim after it", claimIt, "TRUE", 2, 1000},
            {"another won battle the same day", won, "TRUE", 2, q.winGold},
            {"a second claim", claimIt, "E9005", 2, 0},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // Gold is read anew before each step, so goldGained is the change of that step alone
            // and not a running total. For the stage quest the steps add 30, 300, 1000 and 300.
            const std::int64_t gold = info()["user_info"]["user_gold"];
            EXPECT_EQ(code(s.act()), s.code);
            // Compared before the report is sent, so the difference belongs to the step itself.
            // Refused steps must leave the gold unchanged.
            EXPECT_EQ(info()["user_info"]["user_gold"], gold + s.goldGained);
            const json report = dayQuest(q.key);
            ASSERT_EQ(code(report), "TRUE");
            EXPECT_EQ(report["result"]["qdata"], s.qdataAfter);
            EXPECT_EQ(info()["cquest_list"][q.key], std::to_string(s.qdataAfter));
        }
        now += 86400;  // the next day needs a win of its own
        EXPECT_EQ(dayQuest(q.key)["result"]["qdata"], 0);
        EXPECT_EQ(code(claimIt()), "E9004");
        // A loss comes first on the new day as well, to show that yesterday's win does not help it
        // to clear the quest.
        ASSERT_EQ(code(lost()), "TRUE");
        EXPECT_EQ(code(claimIt()), "E9004");
        ASSERT_EQ(code(won()), "TRUE");
        EXPECT_EQ(code(claimIt()), "TRUE");
    }
}

// Finds the last second of the server day and checks both sides of it. A rule of 24 hours after
// the clear would fail here, since the win lies less than a whole day before the change.
TEST_F(UpdateDayQuestActionTest, TheDayEndsAtLocalMidnightNotADayAfterTheClear) {
    ASSERT_EQ(code(winStage()), "TRUE");
    // dayOf gets each time as an argument, so the clock's own time source can stay at 0.
    const ServerClock clock([] { return std::int64_t{0}; });
    const std::int64_t today = clock.dayOf(now);
    // Searches in whole hours first and then in seconds, which keeps the second loop under 3600
    // rounds. From 22:30:00 it goes to 23:30:00 and then takes 1799 single steps to 23:59:59.
    std::int64_t last = now;
    while (clock.dayOf(last + 3600) == today) last += 3600;
    while (clock.dayOf(last + 1) == today) ++last;
    now = last;
    EXPECT_EQ(info()["cquest_list"]["dayStageT"], "1");
    now = last + 1;
    EXPECT_EQ(info()["cquest_list"]["dayStageT"], "0");
}

// The report between the two claims must not turn 2 back into 1, or the reward could be claimed
// twice in one day.
TEST_F(UpdateDayQuestActionTest, ARewardedDailyQuestStaysRewardedUntilTheNextDay) {
    ASSERT_EQ(code(winArena()), "TRUE");
    ASSERT_EQ(code(claim(21, 0, "")), "TRUE");
    json reply = dayQuest("dayArena");
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["qdata"], 2);
    EXPECT_EQ(info()["cquest_list"]["dayArena"], "2");
    EXPECT_EQ(code(claim(21, 0, "")), "E9005");

    now += 86400;
    // A win on the next day has to give 1. If yesterday's 2 were kept, the claim below would
    // answer E9005.
    ASSERT_EQ(code(winArena()), "TRUE");
    EXPECT_EQ(info()["cquest_list"]["dayArena"], "1");
    EXPECT_EQ(code(claim(21, 0, "")), "TRUE");
}

// Both fields are json so that the table can hold wrong types as well as wrong values, such as the
// text "1" or the number 22.
TEST_F(UpdateDayQuestActionTest, RefusesOtherQuestsAndOtherStates) {
    struct Case {
        const char* what;
        json qtype;
        json qdata;
    };
    const Case cases[] = {
        {"ready would reopen the quest", "dayDraw", 0},
        {"rewarded would skip the claim", "dayDraw", 2},
        {"the state as a text", "dayDraw", "1"},
        {"no daily quest", "dayWin", 1},
        {"a per-dinobot quest", "stage", 1},
        {"the quest's number", 22, 1},
    };
    for (const auto& c : cases) {
        // The request is built by hand because the dayQuest helper takes only the quest's key and
        // could not send these states.
        json reply = action(
            {{"flag", "update_day_quest"}, {"custno", custno}, {"qtype", c.qtype}, {"qdata", c.qdata}});
        EXPECT_EQ(code(reply), "E9003") << c.what;
    }
    // Checked once after all the cases: if a refused report had cleared a quest, its key would
    // read 1 here.
    json cquest = info()["cquest_list"];
    for (const char* key : {"dayStageT", "dayArenaT", "dayDrawT"}) EXPECT_EQ(cquest[key], "0") << key;
}

}  // namespace
}  // namespace server::testing
