/*
 * Checks the progress that DataMgr keeps: cleared stages and the locks drawn from them, lab prices
 * and levels, and the chest and video timers. Stage texts are not stored in DataMgr; it reads and
 * writes them through a callback, here into the fixture's array, while a second callback reports
 * an unlock animation still to be shown. Each text has sixteen characters, three difficulties for
 * each of A to E and one for F. Timers compare a stored server time with the server clock, so the
 * clock is set before they are read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "game/GameTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "util/ReplyValue.hpp"

namespace {

// The stage-clear texts live in the dinobot records; these tests hold eight of them.
class DataMgrProgressTest : public GameTestEnv {
  protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        stages.fill(std::string(16, '0'));
        // Hands out a pointer into the fixture, so writes by DataMgr appear in stages at once.
        // Both callbacks capture this and must not be called after the fixture is gone.
        data().setStageSource([this](int index) { return &stages[static_cast<std::size_t>(index)]; });
        // Returns a copy of pending at each call, so a test can change pending between two reads
        // without setting the source again.
        data().setStageAniSource([this] { return pending; });
    }
    DataMgr& data() { return DataMgr::getInstance(); }

    // One text for each dinobot, indexed like the roster.
    std::array<std::string, 8> stages;
    DataMgr::StageAni pending;
};

TEST_F(DataMgrProgressTest, StagePositionsOfLettersAndDifficulties) {
    // The position is 3 * letter + difficulty, with A as 0: B at 1 is 4, and E at 1 is 13. F has a
    // single character at 15, whatever the difficulty.
    const struct {
        const char* letter;
        int difficulty;
        int position;
    } cases[] = {
        {"A", 0, 0},  {"A", 2, 2},  {"B", 1, 4},  {"C", 0, 6}, {"D", 2, 11},
        {"E", 1, 13}, {"F", 0, 15}, {"F", 2, 15}, {"Q", 1, 1},  // an unknown letter counts as A
    };
    for (const auto& c : cases) {
        // Clears the marks of the previous case, since find returns the first '1' in the text.
        stages[0] = std::string(16, '0');
        data().setStageClear(c.letter, c.difficulty, "1");
        EXPECT_EQ(stages[0].find('1'), static_cast<std::size_t>(c.position)) << c.letter << c.difficulty;
        EXPECT_EQ(stages[0].size(), 16u);
        EXPECT_EQ(data().getStageClear(c.letter, c.difficulty), "1");
    }
}

TEST_F(DataMgrProgressTest, StageClearWritesOneCharacterOfTheChosenDinobot) {
    // Calls without a dinobot index work on the one set here, while an index given as the last
    // argument, such as 6 below, wins over it.
    data().setUserDuzi(3);
    data().setStageClear("B", 1, "1");
    EXPECT_EQ(stages[3], "0000100000000000");
    EXPECT_EQ(stages[0], std::string(16, '0'));
    data().setStageClear("A", 0, "1", 6);
    EXPECT_EQ(stages[6], "1000000000000000");
    EXPECT_EQ(data().getStageClear("A", 0, 6), "1");
    EXPECT_EQ(data().getStageClear("A", 0), "0");
    EXPECT_EQ(data().getNowStageStr(), "0000100000000000");
    // A record whose text came short is filled to sixteen characters first.
    stages[3] = "11";
    data().setStageClear("F", 0, "1");
    EXPECT_EQ(stages[3], "1100000000000001");
}

TEST_F(DataMgrProgressTest, QuestStageClearNeedsATextWithOneAtThePosition) {
    stages[1] = "0100000000000001";
    // The arguments are the dinobot and the raw position in its text, not a letter and a
    // difficulty. A position past the end, an empty text or a dinobot outside the roster all count
    // as not cleared.
    EXPECT_TRUE(data().getQuestStageClear(1, 1));
    EXPECT_TRUE(data().getQuestStageClear(1, 15));
    EXPECT_FALSE(data().getQuestStageClear(1, 0));
    EXPECT_FALSE(data().getQuestStageClear(1, 16));
    stages[2] = "";
    EXPECT_FALSE(data().getQuestStageClear(2, 0));
    EXPECT_FALSE(data().getQuestStageClear(8, 0));
}

TEST_F(DataMgrProgressTest, StageLocksOnTheMap) {
    const std::string bCleared = "000111000000000";  // B's three difficulties
    // A is open from the start, and a later stage opens once all three difficulties of the one
    // before it are cleared: C needs positions 3 to 5, and F needs 12 to 14. The animation state
    // appears when the open stage's predecessor is the pending one, so C animates for a pending B
    // but not for C or F. A stage that is still locked stays locked even with its predecessor
    // pending.
    const struct {
        std::string stage;
        const char* letter;
        const char* pendingBg;
        int pendingDifficulty;
        int state;
    } cases[] = {
        {std::string(16, '0'), "A", "", -1, DataMgr::STAGE_UNLOCK},
        {std::string(16, '1'), "A", "A", 0, DataMgr::STAGE_UNLOCK},
        {bCleared + "0", "C", "", -1, DataMgr::STAGE_UNLOCK},
        {bCleared + "0", "C", "B", 2, DataMgr::STAGE_UNLOCK_ANI},
        {bCleared + "0", "C", "C", 0, DataMgr::STAGE_UNLOCK},
        {bCleared + "0", "C", "F", 0, DataMgr::STAGE_UNLOCK},
        {"0001100000000000", "C", "", -1, DataMgr::STAGE_LOCK},
        {"0001100000000000", "C", "B", 1, DataMgr::STAGE_LOCK},
        {"0000000000001110", "F", "", -1, DataMgr::STAGE_UNLOCK},
        {"0000000000001110", "F", "E", 2, DataMgr::STAGE_UNLOCK_ANI},
        {"0000000000001100", "F", "", -1, DataMgr::STAGE_LOCK},
    };
    for (const auto& c : cases) {
        stages[0] = c.stage;
        pending = {c.pendingBg, c.pendingDifficulty};
        EXPECT_EQ(data().isOpenStage(c.letter), c.state)
            << c.stage << " " << c.letter << " pending " << c.pendingBg;
    }
}

TEST_F(DataMgrProgressTest, DifficultyStars) {
    // The marks stand at position 6, which is C at difficulty 0, and at 15, which is F.
    stages[0] = "0000001000000001";
    // A pending match is reported ahead of the text: C at difficulty 1 animates although its
    // position 7 still holds '0'. Both letter and difficulty must match.
    const struct {
        const char* letter;
        int difficulty;
        const char* pendingBg;
        int pendingDifficulty;
        int state;
    } cases[] = {
        {"C", 0, "", -1, DataMgr::STAGE_UNLOCK},     {"C", 1, "", -1, DataMgr::STAGE_LOCK},
        {"C", 1, "C", 1, DataMgr::STAGE_UNLOCK_ANI}, {"C", 0, "C", 1, DataMgr::STAGE_UNLOCK},
        {"F", 2, "", -1, DataMgr::STAGE_UNLOCK},  // F reads position 15 whatever the difficulty
        {"F", 2, "F", 0, DataMgr::STAGE_UNLOCK},  // but the pending match compares the difficulty given
        {"F", 0, "F", 0, DataMgr::STAGE_UNLOCK_ANI},
    };
    for (const auto& c : cases) {
        pending = {c.pendingBg, c.pendingDifficulty};
        EXPECT_EQ(data().isOpenDifficult(c.letter, c.difficulty), c.state) << c.letter << c.difficulty;
    }
}

TEST_F(DataMgrProgressTest, ClearedShareRoundsUp) {
    // One stage of sixteen is 6.25 percent and reads 7; two are 12.5 and read 13. An empty text
    // gives 0.
    const struct {
        std::string stage;
        int percent;
    } cases[] = {
        {std::string(16, '0'), 0},
        {"1" + std::string(15, '0'), 7},
        {"11" + std::string(14, '0'), 13},
        {std::string(16, '1'), 100},
        {"", 0},
    };
    for (const auto& c : cases) {
        stages[4] = c.stage;
        EXPECT_EQ(data().getStageClearPer(4), c.percent) << c.stage;
    }
}

TEST_F(DataMgrProgressTest, StageLettersAndNumbers) {
    const char* letters[] = {"A", "B", "C", "D", "E", "F"};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(DataMgr::getStageLvToBgStr(n), letters[n]);
        EXPECT_EQ(DataMgr::getBgStrToStageLv(letters[n]), n);
    }
    // Numbers out of range give an empty letter, and anything but a single letter A to F gives -1.
    // This is stricter than setStageClear, which takes an unknown letter as A.
    EXPECT_EQ(DataMgr::getStageLvToBgStr(6), "");
    EXPECT_EQ(DataMgr::getStageLvToBgStr(-1), "");
    EXPECT_EQ(DataMgr::getBgStrToStageLv("G"), -1);
    EXPECT_EQ(DataMgr::getBgStrToStageLv("AB"), -1);
    EXPECT_EQ(DataMgr::getBgStrToStageLv(""), -1);
}

TEST_F(DataMgrProgressTest, WithoutRosterRecordsNothingIsCleared) {
    // With no source, writes are dropped and reads answer as for an uncleared game, so B stays
    // locked.
    data().setStageSource(nullptr);
    data().setStageClear("A", 0, "1");
    EXPECT_EQ(data().getStageClear("A", 0), "0");
    EXPECT_EQ(data().getNowStageStr(), "");
    EXPECT_EQ(data().isOpenStage("B"), DataMgr::STAGE_LOCK);
}

// ---- lab ----

TEST_F(DataMgrProgressTest, LabPricesAndPercents) {
    // Prices are listed under the current level, so level 0 holds the cost of the first upgrade.
    // Dinopower percentages rise by 5 a level and its price drops to 0 at level 4, where the
    // percentage is 20. Skill slot 0 rises by 10 a level and is listed up to level 19, while slot
    // 1 starts at 2 percent and is listed up to level 4. Levels outside a table, -1 included, read
    // 0.
    const struct {
        int slot, level;
        int skillPrice, skillPer, powerPrice, powerPer;
    } cases[] = {
        {0, 0, 600, 0, 2000, 0},     {0, 2, 1800, 20, 18000, 10}, {0, 3, 2400, 30, 40000, 15},
        {0, 4, 3000, 40, 0, 20},     {0, 18, 24800, 180, 0, 0},   {0, 19, 27000, 190, 0, 0},
        {0, 20, 0, 0, 0, 0},         {1, 0, 2000, 2, 2000, 0},    {1, 2, 14000, 4, 18000, 10},
        {1, 3, 30000, 5, 40000, 15}, {1, 4, 0, 6, 0, 20},         {1, 5, 0, 0, 0, 0},
        {0, -1, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataMgr::getSkillUpgPrice(c.slot, c.level), c.skillPrice) << c.slot << "/" << c.level;
        EXPECT_EQ(DataMgr::getSkillUpgPer(c.slot, c.level), c.skillPer) << c.slot << "/" << c.level;
        EXPECT_EQ(DataMgr::getPowerUpgPrice(c.slot, c.level), c.powerPrice) << c.slot << "/" << c.level;
        EXPECT_EQ(DataMgr::getPowerUpgPer(c.slot, c.level), c.powerPer) << c.slot << "/" << c.level;
    }
}

TEST_F(DataMgrProgressTest, LabLevelsAndTheCurrentDinopowerPercent) {
    data().setPowerLv(DataMgr::POWER_INC_UP, 4);
    data().setPowerLv(DataMgr::POWER_ATT_UP, 2);
    EXPECT_EQ(data().getPowerNowPer(DataMgr::POWER_INC_UP), 20);
    EXPECT_EQ(data().getPowerNowPer(DataMgr::POWER_ATT_UP), 10);
    // Set under one constant and read back under another, because both must name the same slot.
    data().setSkillLv(DataMgr::SKILL_UPG_MISS_NUM, 3);
    EXPECT_EQ(data().getSkillLv(DataMgr::SKILL_MISS_NUM), 3);
    data().setSkillLv(2, 9);  // no third slot
    EXPECT_EQ(data().getSkillLv(2), 0);
    // A level from the server beyond the table reads 0 rather than past its end.
    data().setPowerLv(0, 12);
    EXPECT_EQ(data().getPowerNowPer(0), 0);
}

// ---- timers ----

TEST_F(DataMgrProgressTest, ChestTimers) {
    const long long now = 1718150400;
    // Chest A is due 21600 s after it was opened and chest B after 86400 s, each at that exact
    // second. With 21599 s gone, A has 1 s left and B has 86400 - 21599 = 64801 s, shown as
    // 18:00:01. Once a chest is due its text stays at zero instead of going negative.
    const struct {
        long long openedAgo;
        bool dueA;
        const char* textA;
        bool dueB;
        const char* textB;
    } cases[] = {
        {0, false, "06:00:00", false, "24:00:00"},     {1, false, "05:59:59", false, "23:59:59"},
        {21599, false, "00:00:01", false, "18:00:01"}, {21600, true, "00:00:00", false, "18:00:00"},
        {86399, true, "00:00:00", false, "00:00:01"},  {86400, true, "00:00:00", true, "00:00:00"},
        {-3600, false, "07:00:00", false, "25:00:00"},  // a stored time in the future counts down from more
    };
    for (const auto& c : cases) {
        serverNow(now);
        data().updateBoxTime(now - c.openedAgo, now - c.openedAgo);
        EXPECT_EQ(data().getBoxA(), c.dueA) << c.openedAgo;
        EXPECT_EQ(data().getBoxAStr(), c.textA) << c.openedAgo;
        EXPECT_EQ(data().getBoxB(), c.dueB) << c.openedAgo;
        EXPECT_EQ(data().getBoxBStr(), c.textB) << c.openedAgo;
    }
    serverNow(now);
    // A stored time of 0 lies so far back that the chest is due at once.
    data().updateBoxTime(0, 0);
    EXPECT_TRUE(data().getBoxB());
}

TEST_F(DataMgrProgressTest, TheSoonerChestsCountdown) {
    const long long now = 1718150400;
    serverNow(now);
    // Each stored time is now - (wait - time left), so chest A has 3600 s to go and chest B 7200.
    // The next call swaps them, and the last leaves 100 s against 50, so either chest can be the
    // sooner one.
    data().updateBoxTime(now - (21600 - 3600), now - (86400 - 7200));
    EXPECT_EQ(data().getFastBoxStr(), "01:00:00");
    data().updateBoxTime(now - (21600 - 7200), now - (86400 - 3600));
    EXPECT_EQ(data().getFastBoxStr(), "01:00:00");
    data().updateBoxTime(now - (21600 - 600), now - (86400 - 600));
    EXPECT_EQ(data().getFastBoxStr(), data().getBoxAStr());  // a tie gives chest A
    data().updateBoxTime(now - (21600 - 100), now - (86400 - 50));
    EXPECT_EQ(data().getFastBoxStr(), "00:00:50");
}

TEST_F(DataMgrProgressTest, VideoCrystalTimerRunsOnTheServerClock) {
    serverNow(1718150400);
    data().updateVideoCashTime(1718150400);
    EXPECT_FALSE(data().getVideoCash());
    EXPECT_EQ(data().getVideoCashTStr(), "00:03:00");
    // The stored time is not touched again; the countdown moves because the clock does. The wait
    // is 180 s, so 179 s leave one second, and the next second makes the reward due.
    advanceMillis(179000);
    EXPECT_FALSE(data().getVideoCash());
    EXPECT_EQ(data().getVideoCashTStr(), "00:00:01");
    advanceMillis(1000);
    EXPECT_TRUE(data().getVideoCash());
    EXPECT_EQ(data().getVideoCashTStr(), "00:00:00");
}

TEST_F(DataMgrProgressTest, TimersFromAGameInfoReply) {
    const auto result = fixture("gameinfo_reply.json")["result"];
    // The clock comes from the same reply, which fixes the ages below whatever the real date.
    // Chest A then has 21600 - 10400 = 11200 s left, shown as 03:06:40, and the video timer 180 -
    // 100 = 80 s.
    serverNow(reply::intAt(result, "svrtime"));
    data().setUserInfo("gameinfo", result["user_info"], result["tier_list"]);
    EXPECT_FALSE(data().getBoxA());  // opened 10400 s ago
    EXPECT_EQ(data().getBoxAStr(), "03:06:40");
    EXPECT_TRUE(data().getBoxB());                     // opened 150400 s ago
    EXPECT_EQ(data().getVideoCashTStr(), "00:01:20");  // rewarded 100 s ago
}

TEST_F(DataMgrProgressTest, CountdownTexts) {
    // The text shows cool - (now - stored), never below zero. Hours are not turned into days and
    // may need three digits: 400000 s is 111 hours, 6 minutes and 40 seconds.
    const struct {
        long long cool, stored, now;
        const char* text;
    } cases[] = {
        {180, 0, 0, "00:03:00"},   {3600, 0, 1, "00:59:59"},  {86400, 0, 0, "24:00:00"},
        {100, 0, 100, "00:00:00"}, {100, 0, 500, "00:00:00"}, {400000, 0, 0, "111:06:40"},
    };
    for (const auto& c : cases) EXPECT_EQ(DataMgr::getCountdownStr(c.cool, c.stored, c.now), c.text);
}

}  // namespace
