/*
 * Checks the state ArenaMgr keeps during a battle: skill cool-downs, both power gauges, bomb
 * counts and the opponent's header. initArena creates the counters for a battle type, and
 * reinitArenaData fills them at a start or rematch, reading the player's lab levels at that
 * moment. Charging and firing change a gauge and pass its new state on to the attached bar, the
 * bottom one for the player and the top one for the enemy. The tests play through these steps on
 * the shared manager and compare both its numbers and the bars.
 */
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "game/gameManager/RosterTestEnv.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaTopInter.hpp"

namespace {

class ArenaMgrStateTest : public RosterTestEnv {
  protected:
    void SetUp() override {
        RosterTestEnv::SetUp();
        DuziMgr::getInstance().setDuziData(plainDuziList());
    }

    // The calls follow the order of a real start: initArena has to come first, because
    // reinitArenaData does nothing while the counters do not exist. The returned reference is to
    // the singleton, so a second call changes the battle seen through an earlier reference too.
    ArenaMgr& startBattle(std::string_view type) {
        ArenaMgr& arena = ArenaMgr::getInstance();
        arena.initArena(type);
        arena.initReward();
        arena.reinitArenaData();
        arena.setArenaBotInter(botBar);
        arena.setArenaTopInter(topBar);
        return arena;
    }

    // The test holds on to both bars as well, so it can read what the manager wrote to them.
    std::shared_ptr<ArenaBotInter> botBar = std::make_shared<ArenaBotInter>();
    std::shared_ptr<ArenaTopInter> topBar = std::make_shared<ArenaTopInter>();
};

// Before initArena, resetting, decrementing and setting are silently ignored and reads give 0;
// none of these calls may create the counters. initArena creates them at 0, and the two starting
// bombs come later with reinitArenaData.
TEST_F(ArenaMgrStateTest, CountersDoNotExistBeforeTheFirstSetUp) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    EXPECT_FALSE(arena.hasWinninNum());
    arena.reinitArenaData();
    arena.decMyMissNum();
    arena.setWinninNum(3);
    EXPECT_FALSE(arena.hasWinninNum());
    EXPECT_EQ(arena.getMyMissNum(), 0);
    EXPECT_EQ(arena.winninNum(), 0);
    arena.initArena(ArenaMgr::BTYPE_1ON1);
    EXPECT_TRUE(arena.hasWinninNum());
    EXPECT_EQ(arena.getMyMissNum(), 0);
    EXPECT_EQ(arena.rGold(), 0);
}

// The maxima are listed by slot. The enemy's first two are 480 frames against the player's 240,
// the other two are equal. A slot is ready when its remaining time is 0, which is also when its
// button scale is 0.
TEST_F(ArenaMgrStateTest, StartTableOfTheCoolDowns) {
    ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_2ON2);
    const std::array<int, 4> mine = {240, 240, 180, 240};
    const std::array<int, 4> enemy = {480, 480, 180, 240};
    EXPECT_EQ(arena.vMyDuziMaxT(), mine);
    EXPECT_EQ(arena.vEnDuziMaxT(), enemy);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(arena.chkMySkillActive(slot));
        EXPECT_TRUE(arena.chkEnSkillActive(slot));
        EXPECT_EQ(arena.getMySkillBtnScale(slot), 0);
    }
    // When the fight begins the enemy may not switch for 240 frames; the player may at once.
    arena.useEnSkill(ArenaMgr::SKILL_CHANGE);
    EXPECT_EQ(arena.vEnDuziT()[ArenaMgr::SKILL_CHANGE], 240);
    EXPECT_EQ(arena.vMyDuziT()[ArenaMgr::SKILL_CHANGE], 0);
    // Slot numbers outside 0 to 3 report as not ready instead of reading past the arrays.
    EXPECT_FALSE(arena.chkMySkillActive(4));
    EXPECT_FALSE(arena.chkMySkillActive(-1));
}

TEST_F(ArenaMgrStateTest, WeaponCoolDownFrameByFrame) {
    ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
    arena.useMySkill(ArenaMgr::SKILL_WEAPON);
    EXPECT_EQ(arena.vMyDuziT()[ArenaMgr::SKILL_WEAPON], 180);
    EXPECT_EQ(arena.getMySkillBtnScale(ArenaMgr::SKILL_WEAPON), 1);
    // One enterHandler call is one frame and takes 1 off the timer. The skill stays blocked
    // through frame 179 and is free on frame 180, while the scale falls as remaining / maximum,
    // for example 90 / 180 = 0.5 halfway.
    for (int frame = 1; frame <= 180; ++frame) {
        arena.enterHandler();
        EXPECT_EQ(arena.chkMySkillActive(ArenaMgr::SKILL_WEAPON), frame == 180) << frame;
        EXPECT_DOUBLE_EQ(arena.getMySkillBtnScale(ArenaMgr::SKILL_WEAPON), (180 - frame) / 180.0) << frame;
    }
    // A further frame must leave the timer at 0 and not take it below.
    arena.enterHandler();
    EXPECT_EQ(arena.vMyDuziT()[ArenaMgr::SKILL_WEAPON], 0);
}

TEST_F(ArenaMgrStateTest, DashAndSuperTakeTheDinobotsOwnLength) {
    const struct {
        const char* code;
        int dash, super;
    } cases[] = {{"D0001", 240, 720}, {"D0003", 480, 780}, {"D0006", 360, 720}};
    for (const auto& c : cases) {
        ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
        const auto own = DuziMgr::getDuziDefaultData(c.code);
        // The second argument replaces the slot's length and starts the timer with it, so both the
        // remaining time and the maximum change. Without it the stored maximum is used, as with
        // the weapon.
        arena.useMySkill(ArenaMgr::SKILL_DASH, own.dashDuziMaxT);
        arena.useEnSkill(ArenaMgr::SKILL_SUPER, own.superDuziMaxT);
        EXPECT_EQ(arena.vMyDuziT()[ArenaMgr::SKILL_DASH], c.dash) << c.code;
        EXPECT_EQ(arena.vMyDuziMaxT()[ArenaMgr::SKILL_DASH], c.dash) << c.code;
        EXPECT_EQ(arena.vEnDuziT()[ArenaMgr::SKILL_SUPER], c.super) << c.code;
        // A rematch clears the timers and keeps the lengths.
        arena.reinitArenaData();
        EXPECT_TRUE(arena.chkMySkillActive(ArenaMgr::SKILL_DASH));
        EXPECT_EQ(arena.vMyDuziMaxT()[ArenaMgr::SKILL_DASH], c.dash) << c.code;
    }
}

// A hit adds gain x charge, and levels 1, 2 and 3 begin at 60000, 96000 and 120000. Each lab level
// adds 250 to the gain of 5000. At 5250, eleven hits make 57750 and the twelfth 63000, so level 1
// comes on hit 12; level 2 comes on hit 19 with 99750.
TEST_F(ArenaMgrStateTest, GaugeLevelsAndChargeAtTwoGains) {
    // Hits of charge 1: the hit that reaches level 1, 2 and 3; then half a unit's charge.
    const struct {
        int labLv, gain, level1, level2, level3, half;
    } cases[] = {{0, 5000, 12, 20, 24, 2500}, {1, 5250, 12, 19, 23, 2625}, {4, 6000, 10, 16, 20, 3000}};
    for (const auto& c : cases) {
        // The lab level has to be set before startBattle, because the gain is read there.
        DataMgr::getInstance().setPowerLv(DataMgr::POWER_INC_UP, c.labLv);
        ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
        EXPECT_EQ(arena.duziIncP(), c.gain);
        EXPECT_EQ(arena.enDuziIncP(), 5000);
        arena.incDuziPower(true, 0.5);
        EXPECT_EQ(arena.myDuziPower(), c.half);
        // Empties the half charge, so that the hit count below starts from 0.
        arena.useDuziPower();
        for (int hit = 1; hit <= c.level3; ++hit) {
            arena.incDuziPower(true, 1);
            const int expected = hit >= c.level3 ? 3 : hit >= c.level2 ? 2 : hit >= c.level1 ? 1 : 0;
            EXPECT_EQ(arena.getDuziPowerLevel(), expected) << c.gain << " hit " << hit;
            EXPECT_EQ(botBar->powerOn(), hit >= c.level1) << c.gain << " hit " << hit;
        }
        // The gauge is capped: 23 hits of 5250 would make 120750.
        EXPECT_EQ(arena.myDuziPower(), 120000);
        EXPECT_DOUBLE_EQ(botBar->powerBar(), 1);
    }
}

TEST_F(ArenaMgrStateTest, GaugeEdges) {
    ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
    // 95 hits of 5000 x 0.2 make 95000. The small charge is worth 0.5 and counts as 1, so 999 of
    // them lead to 95999, one short of level 2.
    for (int hit = 0; hit < 95; ++hit) arena.incDuziPower(true, 0.2);
    // A tiny charge still adds one, rounded up.
    for (int hit = 0; hit < 999; ++hit) arena.incDuziPower(true, 0.0001);
    EXPECT_EQ(arena.myDuziPower(), 95999);
    EXPECT_EQ(arena.getDuziPowerLevel(), 1);
    arena.incDuziPower(true, 0.0001);
    EXPECT_EQ(arena.getDuziPowerLevel(), 2);
    // The bar shows the share of the full gauge: 96000 / 120000.
    EXPECT_DOUBLE_EQ(botBar->powerBar(), 0.8);

    arena.incDuziPower(true, 100);
    EXPECT_EQ(arena.myDuziPower(), 120000);
    // A full gauge takes nothing and leaves the bar alone.
    botBar->setPowerBar(0.25, false);
    // Both bar values are set to something the gauge would not produce, so a write by the manager
    // would show up.
    botBar->setPowerOn(false, false);
    arena.incDuziPower(true, 1);
    EXPECT_DOUBLE_EQ(botBar->powerBar(), 0.25);
    EXPECT_FALSE(botBar->powerOn());

    // A shot at any level empties the whole gauge.
    arena.useDuziPower();
    // A charge of 12 gives 60000, the lowest value of level 1.
    arena.incDuziPower(true, 12);
    EXPECT_EQ(arena.getDuziPowerLevel(), 1);
    EXPECT_TRUE(botBar->powerOn());
    arena.useDuziPower();
    EXPECT_EQ(arena.myDuziPower(), 0);
    EXPECT_FALSE(botBar->powerOn());
    EXPECT_EQ(botBar->powerBar(), 0);
}

// One on one, the enemy's charge is dropped: 20 would otherwise make 100000, enough for level 2.
// Two on two it counts with the same thresholds and drives the top bar, leaving the player's bar
// dark.
TEST_F(ArenaMgrStateTest, EnemyGaugeOnlyInTheArena) {
    ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
    arena.incDuziPower(false, 20);
    EXPECT_EQ(arena.enDuziPower(), 0);
    EXPECT_EQ(arena.getDuziPowerLevel(false), 0);
    EXPECT_EQ(topBar->powerBar(), 0);

    startBattle(ArenaMgr::BTYPE_2ON2);
    arena.incDuziPower(false, 12);
    EXPECT_EQ(arena.enDuziPower(), 60000);
    EXPECT_EQ(arena.getDuziPowerLevel(false), 1);
    EXPECT_TRUE(topBar->powerOn());
    EXPECT_DOUBLE_EQ(topBar->powerBar(), 0.5);
    EXPECT_FALSE(botBar->powerOn());
    arena.useEnDuziPower();
    EXPECT_EQ(arena.enDuziPower(), 0);
    EXPECT_FALSE(topBar->powerOn());
}

// The gain is copied at the start of a battle, so a lab upgrade in between has no effect until the
// next reinitArenaData, which gives 5000 + 2 x 250.
TEST_F(ArenaMgrStateTest, GainLabIsReadAtEveryBattleStart) {
    ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
    EXPECT_EQ(arena.duziIncP(), 5000);
    DataMgr::getInstance().setPowerLv(DataMgr::POWER_INC_UP, 2);
    EXPECT_EQ(arena.duziIncP(), 5000);
    arena.reinitArenaData();
    EXPECT_EQ(arena.duziIncP(), 5500);
}

// The player starts with 2 bombs plus one per lab level, hence 6 at level 4. One on one, the enemy
// starts with 3. A rematch refills both and reads the lab again.
TEST_F(ArenaMgrStateTest, BombCounts) {
    ArenaMgr& arena = startBattle(ArenaMgr::BTYPE_1ON1);
    EXPECT_EQ(arena.getMyMissNum(), 2);
    EXPECT_EQ(arena.getEnMissNum(), 3);
    arena.decMyMissNum();
    arena.decMyMissNum();
    arena.decEnMissNum();
    EXPECT_EQ(arena.getMyMissNum(), 0);
    EXPECT_EQ(arena.getEnMissNum(), 2);
    arena.reinitArenaData();  // a rematch
    EXPECT_EQ(arena.getMyMissNum(), 2);
    EXPECT_EQ(arena.getEnMissNum(), 3);

    DataMgr::getInstance().setSkillLv(DataMgr::SKILL_UPG_MISS_NUM, 4);
    arena.reinitArenaData();
    EXPECT_EQ(arena.getMyMissNum(), 6);
}

// The header comes from outside, so its values are forced into range: skillUp0 to 0-19, skillUp1
// to 0-4 and the tier to 0-4. Bombs are 2 + skillUp1, so 99 is held at 4 and gives 6, and -8 gives
// 2. Number texts are read; unreadable or absent values and a null header count as 0.
TEST_F(ArenaMgrStateTest, ArenaOpponentHeaderIsHeldToItsTables) {
    // dev as the reply holds it -> enemy bombs, bomb-power level; then tier in -> tier kept.
    const struct {
        const char* dev;
        int bombs, skillUp0, tierIn, tier;
    } cases[] = {
        {R"({"skillUp0":7,"skillUp1":4,"powerUp0":4,"powerUp1":4})", 6, 7, 3, 3},
        {R"({"skillUp0":"19","skillUp1":"0"})", 2, 19, 0, 0},
        {R"({})", 2, 0, 4, 4},
        {R"({"skillUp0":"x","skillUp1":[1]})", 2, 0, 2, 2},
        {R"({"skillUp0":250,"skillUp1":99})", 6, 19, 9, 4},
        {R"({"skillUp0":-3,"skillUp1":-8})", 2, 0, -1, 0},
        {R"(null)", 2, 0, 1, 1},
    };
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);
    for (const auto& c : cases) {
        arena.setEnUserData(c.tierIn, "rival", 41, nlohmann::json::parse(c.dev));
        arena.initReward();
        arena.reinitArenaData();  // the arena keeps the opponent's own count
        EXPECT_EQ(arena.getEnMissNum(), c.bombs) << c.dev;
        EXPECT_EQ(arena.enSkillUp0(), c.skillUp0) << c.dev;
        EXPECT_EQ(arena.enTier(), c.tier) << c.dev;
        EXPECT_EQ(arena.enNick(), "rival");
        EXPECT_EQ(arena.enWin(), 41);
        // The enemy's gain stays at 5000 whatever the header says, even with the power levels of 4
        // in the first row.
        EXPECT_EQ(arena.enDuziIncP(), 5000);
    }
}

}  // namespace
