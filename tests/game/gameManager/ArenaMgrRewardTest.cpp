/*
 * Checks what a battle pays and how the winning streak, the tiers and the VIP level change it.
 * Stage battles take their reward from stage, difficulty and main dinobot; arena battles take it
 * from the player's tier, the tier difference and the streak. Each test sets up the shared
 * ArenaMgr, starts a battle with initReward, lets one of the two calc methods store gold, energy
 * and experience, and reads them back. The VIP bonus is not part of the stored values but is added
 * by the getReward getters.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/gameManager/RosterTestEnv.hpp"

namespace {

class ArenaMgrRewardTest : public RosterTestEnv {
  protected:
    // The roster goes in after the base set-up, so that the indexes 0 to 7 used by the tests have
    // a dinobot behind them.
    void SetUp() override {
        RosterTestEnv::SetUp();
        DuziMgr::getInstance().setDuziData(plainDuziList());
    }

    static void playAs(int index) { DataMgr::getInstance().setUserDuzi(index); }

    static void setTier(int tier) { DataMgr::getInstance().setTierData(tier, 250, 0, 0, 0, "N", "N"); }

    /// One arena battle against an opponent of that tier, from the set-up to the reward.
    static void fightArena(int enTier, bool win) {
        // The order matters: initReward zeroes the reward and the tier difference, so it has to
        // run before calcArenaReward fills them, and the opponent's tier must be known by then.
        ArenaMgr& arena = ArenaMgr::getInstance();
        arena.setEnUserData(enTier, "rival", 0, nlohmann::json::object());
        arena.initReward();
        arena.reinitArenaData();
        arena.calcArenaReward(win);
    }

    static void expectReward(int gold, int energy, int exp, const std::string& what) {
        const ArenaMgr& arena = ArenaMgr::getInstance();
        EXPECT_EQ(arena.rGold(), gold) << what;
        EXPECT_EQ(arena.rEnergy(), energy) << what;
        EXPECT_EQ(arena.rExp(), exp) << what;
    }
};

// A loss pays a tenth of the win and no VIP points: stage A drops from 300, 10 and 30 to 30, 1 and
// 3. Experience is a tenth of the gold with the fraction cut, so 825 gold gives 82. An unknown
// stage such as G pays nothing, even for a win.
TEST_F(ArenaMgrRewardTest, StageRewardByStageDifficultyAndDinobot) {
    const struct {
        const char* stage;
        int difficulty, duzi;
        bool win;
        int gold, energy, exp, vip;
    } cases[] = {
        {"A", 0, 0, true, 300, 10, 30, 1},    {"A", 0, 0, false, 30, 1, 3, 0},
        {"A", 1, 4, true, 363, 12, 36, 1},    {"B", 1, 5, true, 825, 33, 82, 2},
        {"C", 5, 1, true, 1000, 38, 100, 1},  {"D", 2, 7, true, 3200, 104, 320, 3},
        {"E", 0, 6, true, 3000, 105, 300, 3}, {"F", 2, 7, true, 8400, 280, 840, 4},
        {"F", 2, 7, false, 840, 28, 84, 0},   {"G", 0, 0, true, 0, 0, 0, 0},
        {"", 1, 3, true, 0, 0, 0, 0},
    };
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_1ON1);
    for (const auto& c : cases) {
        const std::string what = std::string(c.stage) + std::to_string(c.difficulty) + " D" +
                                 std::to_string(c.duzi + 1) + (c.win ? " won" : " lost");
        playAs(c.duzi);
        arena.setBgType(c.stage);
        arena.setDifficulty(c.difficulty);
        arena.initReward();
        arena.calcStageReward(c.win);
        expectReward(c.gold, c.energy, c.exp, what);
        EXPECT_EQ(arena.rVip(), c.vip) << what;
        EXPECT_EQ(arena.rWin(), c.win) << what;
        // Without VIP the bonus adds nothing.
        EXPECT_EQ(arena.getRewardGold(), c.gold) << what;
    }
    // Stage battles leave the streak alone.
    EXPECT_EQ(arena.winninNum(), 0);
}

// Each earlier win in the row adds 5 percent to gold and energy, up to 50 from the eleventh win
// on, while experience stays at 30. The table pins the whole numbers the game really pays, which
// can be one above the decimal product: the fourth win gives 116, although 100 x 1.15 is 115.
TEST_F(ArenaMgrRewardTest, ArenaStreakAtEqualTiers) {
    // Gold, energy and the streak bonus of the n-th win in a row (index 0: the first).
    const struct {
        int gold, energy, bonus;
    } wins[] = {
        {100, 20, 0},  {105, 21, 5},  {110, 22, 10}, {116, 24, 15}, {120, 24, 20},
        {125, 25, 25}, {131, 27, 30}, {135, 28, 35}, {140, 28, 40}, {145, 29, 45},
        {150, 30, 50}, {150, 30, 50}, {150, 30, 50},
    };
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    setTier(0);
    for (int n = 0; n < static_cast<int>(std::size(wins)); ++n) {
        fightArena(0, true);
        const std::string what = "win " + std::to_string(n + 1);
        expectReward(wins[n].gold, wins[n].energy, 30, what);
        EXPECT_EQ(arena.winninNum(), n + 1) << what;
        EXPECT_EQ(arena.getWinningBonus(), wins[n].bonus) << what;
        EXPECT_EQ(arena.rTierDiff(), 0);
        EXPECT_EQ(arena.rVip(), 0);
    }
    fightArena(0, false);
    expectReward(10, 2, 3, "loss");
    EXPECT_EQ(arena.winninNum(), 0);
    // The bonus is (streak - 1) x 5 and is not held at 0, so a streak of 0 reads as -5. The loss
    // above still pays a plain tenth of the base.
    EXPECT_EQ(arena.getWinningBonus(), -5);
    fightArena(0, true);
    expectReward(100, 20, 30, "first win after a loss");
}

// The difference is the opponent's tier minus the player's, and a stronger opponent adds 10
// percent per tier. For 1 against 3 after two wins, gold is 300 x 1.1 for the streak x 1.2 for the
// tiers = 396; experience takes the tier part alone, 50 x 1.2 = 60. Fractions go up, also on a
// loss: 10, 2 and 3 times 1.3 become 13, 3 and 4.
TEST_F(ArenaMgrRewardTest, ArenaTierDifference) {
    const struct {
        int tier, enTier, streakBefore;
        bool win;
        int gold, energy, exp, diff;
    } cases[] = {
        {2, 4, 0, false, 60, 9, 12, 2},      {1, 3, 2, true, 396, 53, 60, 2},
        {4, 0, 0, true, 2000, 200, 400, -4}, {0, 4, 0, true, 140, 28, 42, 4},
        {0, 3, 0, false, 13, 3, 4, 3},       {3, 4, 0, true, 1100, 132, 220, 1},
        {1, 1, 10, true, 450, 60, 50, 0},
    };
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.tier) + " vs " + std::to_string(c.enTier);
        setTier(c.tier);
        // This is the streak before the battle. calcArenaReward counts the win first, so a value
        // of 10 is paid as the eleventh win, with the full 50 percent.
        arena.setWinninNum(c.streakBefore);
        fightArena(c.enTier, c.win);
        expectReward(c.gold, c.energy, c.exp, what);
        EXPECT_EQ(arena.rTierDiff(), c.diff) << what;
        EXPECT_EQ(arena.winninNum(), c.win ? c.streakBefore + 1 : 0) << what;
    }
    // The next battle start clears the difference.
    arena.initReward();
    EXPECT_EQ(arena.rTierDiff(), 0);
}

TEST_F(ArenaMgrRewardTest, VipBonusRoundsUpAtTheLevelOfTheMoment) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    setTier(0);
    arena.setWinninNum(3);
    fightArena(0, true);
    expectReward(116, 24, 30, "fourth win");
    // VIP points -> level, then gold, energy and exp as read.
    const struct {
        int points, level, gold, energy, exp;
    } cases[] = {
        {0, 0, 116, 24, 30},
        {114, 7, 120, 25, 31},
        {472, 13, 122, 25, 32},
        {13456, 49, 136, 28, 35},
    };
    DataMgr& data = DataMgr::getInstance();
    for (const auto& c : cases) {
        // The battle is not played again between the rows. Reading with a new level must be enough
        // to change the result, since the getters apply the bonus to the unchanged stored reward.
        data.setBuyVip(c.points);
        ASSERT_EQ(data.vipLv(), c.level);
        EXPECT_EQ(arena.getRewardGold(), c.gold) << c.level;
        EXPECT_EQ(arena.getRewardEnergy(), c.energy) << c.level;
        EXPECT_EQ(arena.getRewardExp(), c.exp) << c.level;
    }

    data.setBuyVip(114);
    arena.initArena(ArenaMgr::BTYPE_1ON1);
    arena.setBgType("A");
    arena.setDifficulty(0);
    arena.initReward();
    arena.calcStageReward(true);
    // Level 7 adds 3 percent, rounded up: 300 becomes 309, 10.3 becomes 11 and 30.9 becomes 31.
    EXPECT_EQ(arena.getRewardGold(), 309);
    EXPECT_EQ(arena.getRewardEnergy(), 11);
    EXPECT_EQ(arena.getRewardExp(), 31);

    data.setBuyVip(13456);
    arena.setBgType("G");
    // No initReward runs in between, so calcStageReward itself has to replace the previous reward
    // with zeros, and the rounding up must not turn a zero into 1.
    arena.calcStageReward(true);
    EXPECT_EQ(arena.getRewardGold(), 0);
    EXPECT_EQ(arena.getRewardEnergy(), 0);
    EXPECT_EQ(arena.getRewardExp(), 0);
}

// initReward stores the player's state at the start of a battle: experience of the main dinobot
// and the partner, tier, tier points and both VIP values. The battle fought beforehand leaves a
// reward, a result and a streak behind, which shows what the next start clears and what it keeps.
TEST_F(ArenaMgrRewardTest, StartSnapshot) {
    nlohmann::json list = plainDuziList();
    list[2] = duziEntry("D0003", 1300);
    list[5] = duziEntry("D0006", 725);
    DuziMgr::getInstance().setDuziData(list);
    DataMgr& data = DataMgr::getInstance();
    data.setUserDuzi(2);
    data.setSubDuzi(5);
    data.setTierData(3, 412, 0, 0, 0, "N", "N");
    data.setBuyVip(114);
    data.incDuziVip(6);

    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    arena.setWinninNum(2);
    fightArena(0, true);
    arena.initReward();
    EXPECT_EQ(arena.rGold(), 0);
    EXPECT_EQ(arena.rEnergy(), 0);
    EXPECT_EQ(arena.rExp(), 0);
    EXPECT_TRUE(arena.rWin());  // the last result stays until the next is computed
    EXPECT_EQ(arena.sExp0(), 1300);
    EXPECT_EQ(arena.sExp1(), 725);
    EXPECT_EQ(arena.sTier(), 3);
    EXPECT_EQ(arena.sTierPoint(), 412);
    EXPECT_EQ(arena.sVipLv(), data.vipLv());
    EXPECT_EQ(arena.sDuziVip(), data.getDuziVip());
    // The streak set to 2 grew to 3 with the win and must survive the next battle start.
    EXPECT_EQ(arena.winninNum(), 3);
}

TEST_F(ArenaMgrRewardTest, LeavingTheBattleScreenEndsTheStreak) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    setTier(0);
    for (int n = 0; n < 5; ++n) fightArena(0, true);
    EXPECT_EQ(arena.winninNum(), 5);
    arena.resetWinning();
    // Without the reset this would be the sixth win in a row and pay 125 gold.
    fightArena(0, true);
    expectReward(100, 20, 30, "after coming back");
    EXPECT_EQ(arena.getWinningBonus(), 0);
}

}  // namespace
