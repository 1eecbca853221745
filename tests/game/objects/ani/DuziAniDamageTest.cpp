/*
 * Checks the fighter's side of combat: how attack amounts are rolled, and how a hit changes
 * health, numbers on screen, combo, gauge, animation and push. Each test sets up a battle with
 * team, then calls getAtt, getSkillAtt or damageAttack on me or foe and reads the arena and
 * ArenaMgr. Rolls are made exact by scripting the gameplay random source just before the call. The
 * tests also fix which hits are refused, what interrupts a wind-up, and how freezing, death and an
 * enemy's switch follow from a hit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/arena/ADamageObj.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AlertObj.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/ComboObj.hpp"
#include "platform/random/Random.hpp"

namespace {

class DuziAniDamageTest : public BattleTestEnv {
  protected:
    // The damage numbers on the battle world, oldest first: kind and amount as they read (a
    // miss shows no amount).
    std::vector<std::string> numbers() {
        std::vector<std::string> shown;
        // An entry carries all four displays, and visibility tells which kind it is, so the checks
        // below turn the visible one into its label.
        for (const auto& e : arena().damageSpObj()->vMoveQ()) {
            if (e->nNumObj()->visible()) shown.push_back("EN " + std::to_string(e->nNumObj()->num()));
            if (e->dNumObj()->visible()) shown.push_back("MY " + std::to_string(e->dNumObj()->num()));
            if (e->cNumObj()->visible()) shown.push_back("CR " + std::to_string(e->cNumObj()->num()));
            if (e->mTxt()->visible()) shown.push_back("MS");
        }
        return shown;
    }
};

TEST_F(DuziAniDamageTest, NormalAndCriticalRollsAtTheirEdges) {
    struct Case {
        // att is the attack, ctp feeds the chance of a critical and ctd its strength; m is the
        // multiplier passed to getAtt, r the first random draw and r2 the second.
        int att, ctp, ctd;
        double m, r, r2;
        const char* kind;
        int amount;
    };
    for (const Case& c : {
             // The roll is 80 % of the attack plus up to 40 % more, cut to a whole number before m
             // applies. At r 0.999999 that is 80 + 39 = 119, and with m 1.5 it is 178.5, cut to
             // 178; multiplying first would give 179.
             Case{100, 100, 100, 1, 0, 0.5, "N", 80},
             Case{100, 100, 100, 1, 0.999999, 0.5, "N", 119},
             Case{100, 100, 100, 1.5, 0, 0.5, "N", 120},
             Case{100, 100, 100, 1.5, 0.999999, 0.5, "N", 178},
             // A critical stat of 100 is a 2 % chance of 1.5 times the roll.
             Case{100, 100, 100, 1, 0, 0.0199, "CR", 120},
             Case{100, 100, 100, 1, 0, 0.0201, "N", 80},
             // Stage F's computer opponent at 180: 3.6 % and 2.7 times.
             Case{100, 180, 180, 1, 0, 0.0359, "CR", 216},
             Case{100, 180, 180, 1, 0, 0.0361, "N", 80},
             Case{0, 100, 100, 1, 0.5, 0, "CR", 0},
         }) {
        SCOPED_TRACE(std::to_string(c.att) + " m " + std::to_string(c.m) + " r " + std::to_string(c.r));
        battle({team("D0001", c.att, 0, 1000, c.ctp, c.ctd)}, {team("D0002")});
        // The order matters: the first number sets the size of the roll and the second decides
        // whether it is critical.
        platform::Random::gameplay().script({c.r, c.r2});
        const AttackValue v = me().getAtt(c.m);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.amount, c.amount);
        EXPECT_EQ(v.charge, 1);
    }
    battle({team("D0001", 100, 0, 1000, 180, 180)}, {team("D0002")});
    // Both stats scale in a straight line: 180 x 0.0002 = 0.036 for the chance and 180 x 0.015 =
    // 2.7 for the multiplier.
    EXPECT_DOUBLE_EQ(me().ctp(), 0.036);
    EXPECT_DOUBLE_EQ(me().ctd(), 2.7);
}

TEST_F(DuziAniDamageTest, SkillRollsAreNeverCriticalAndChargeByTheCodesMultiplier) {
    struct Case {
        const char* code;
        int att, skill;
        // m scales both the damage and the charge, while the skill level raises only the damage.
        // D0002 at level 20 has 100 x (4 + 0.2) = 420 to roll with, yet its charge stays 4.
        double m, r;
        int amount;
        double charge;
    };
    // Skill attack = floor(attack x (multiplier + skill level %)).
    for (const Case& c : {
             Case{"D0001", 100, 0, 1, 0, 80, 1},           // 100
             Case{"D0002", 100, 0, 0.4, 0, 128, 1.6},      // 400
             Case{"D0002", 100, 20, 1, 0.999999, 503, 4},  // 420: 336 + 167
             Case{"D0003", 100, 0, 2.4, 0, 672, 8.4},      // 350
         }) {
        SCOPED_TRACE(c.code);
        // A critical stat of 5000 would make the chance 5000 x 0.0002 = 1, so a normal result here
        // proves that skills skip the critical roll.
        battle({team(c.code, c.att, 0, 1000, 5000, 100, c.skill)}, {team("D0004")});
        platform::Random::gameplay().script({c.r});
        const AttackValue v = me().getSkillAtt(c.m);
        EXPECT_EQ(v.kind, "N");
        EXPECT_EQ(v.amount, c.amount);
        EXPECT_DOUBLE_EQ(v.charge, c.charge);
        // Only one number was scripted, and it must have been used up by the roll.
        EXPECT_EQ(platform::Random::gameplay().scriptedLeft(), 0u);
    }
}

// Defence comes off normal hits only, and a hit that does any damage takes at least 1: 30 against
// 100 costs 1, but a critical 30 costs the full 30. Halves are taken after defence and end up
// rounded upward, so (101 - 10) / 2 = 45.5 costs 46 and a critical 50.5 costs 51.
TEST_F(DuziAniDamageTest, DamageIntakeByKindHalfAndDefence) {
    struct Case {
        const char* kind;
        int amount;
        const char* first;  // "" for an empty list
        int def;
        int lost;
        const char* number;  // "" when none is shown
    };
    for (const Case& c : {
             Case{"N", 30, "", 100, 1, "EN 1"},
             Case{"CR", 30, "", 100, 30, "CR 30"},
             Case{"N", 101, "1/2", 10, 46, "EN 46"},
             Case{"CR", 101, "1/2", 10, 51, "CR 51"},
             Case{"N", 101, "2/2", 10, 46, "EN 46"},
             Case{"N", 50, "hit", 10, 40, "EN 40"},
             Case{"N", 0, "", 10, 0, ""},
             Case{"CR", 0, "", 10, 0, ""},
             Case{"", 0, "ice", 10, 0, ""},
         }) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.amount) + " " + c.first);
        battle({team("D0001")}, {team("D0002", 100, c.def, 1000)});
        const nlohmann::json effects = *c.first ? list(c.first) : nlohmann::json::array();
        // Counted as a difference, so numbers already on the battle world would not disturb the
        // check.
        const std::size_t before = numbers().size();
        EXPECT_TRUE(foe().damageAttack(c.kind, c.amount, effects, 0));
        EXPECT_EQ(foe().sta(), 1000 - c.lost);
        const std::vector<std::string> shown = numbers();
        // A hit with amount 0 is still accepted, but it costs nothing and puts up no number.
        EXPECT_EQ(shown.size() - before, *c.number ? 1u : 0u);
        if (*c.number) {
            EXPECT_EQ(shown.back(), c.number);
        }
    }
    // The player's fighter shows its own kind.
    battle({team("D0001", 100, 10, 1000)}, {team("D0002")});
    EXPECT_TRUE(me().damageAttack("N", 30, nlohmann::json::array(), 1));
    EXPECT_EQ(numbers().back(), "MY 20");
}

// Each refusal must return false and leave health, gauge and combo alone. The miss number depends
// on the case: a dodge shows it only for an amount above 0, a fighter in its super shows it even
// for 0, and a decided battle or an empty health bar shows nothing.
TEST_F(DuziAniDamageTest, RefusedHitsChangeNothingButTheMissNumber) {
    struct Case {
        const char* refusal;
        int amount;
        bool miss, shield;
    };
    for (const Case& c : {Case{"decided", 5, false, false}, Case{"no HP", 5, false, false},
                          Case{"dodging", 0, false, false}, Case{"dodging", 5, true, false},
                          Case{"in super", 0, true, true}, Case{"in super", 5, true, true}}) {
        SCOPED_TRACE(std::string(c.refusal) + " " + std::to_string(c.amount));
        battle({team("D0001")}, {team("D0002", 100, 0, 1000)});
        const std::string r = c.refusal;
        if (r == "decided") arena().dieDuzi(true, 0);
        if (r == "no HP") foe().setSta(0);
        if (r == "dodging") {
            foe().ani(AniMgr::ANI_MISS);
            // The dodge animation has to run a little before the miss flag is up, so the flag is
            // asserted before the hit is tried.
            step(0.1);
            ASSERT_TRUE(foe().missFlag());
        }
        if (r == "in super") foe().setSuperFlag(true);
        // Read after the set-up above, because the "no HP" case has just changed it to 0.
        const int sta = foe().sta();
        const std::size_t before = numbers().size();
        EXPECT_FALSE(foe().damageAttack("N", c.amount, nlohmann::json::array(), 1));
        EXPECT_EQ(foe().sta(), sta);
        // The hit is sent with charge 1, so a gauge still at 0 shows that a refused hit earns
        // nothing.
        EXPECT_EQ(ArenaMgr::getInstance().myDuziPower(), 0);
        EXPECT_EQ(arena().myComboObj().combo(), 0);
        EXPECT_EQ(numbers().size() - before, c.miss ? 1u : 0u);
        if (c.miss) {
            EXPECT_EQ(numbers().back(), "MS");
        }
        // Only a fighter in its super raises the shield.
        const ArenaDuziEffSp& fx = *arena().enDuziEffSp();
        EXPECT_EQ(fx.shieldAni()->parent() == &fx, c.shield);
        if (c.shield) {
            EXPECT_EQ(fx.shieldAni()->state().currentAnimationName(), "play_02");
        }
    }
}

// The first effect decides whether a hit extends the combo. "1/2" starts again at 1 even after a
// count of 2, and "2/2" adds to it; dash, hit and push add one each. Plain blows in a row read 1,
// 1, 2, but after a dash a plain blow goes straight from 2 to 3.
TEST_F(DuziAniDamageTest, ComboCountsByTheFirstEffect) {
    struct Case {
        std::vector<const char*> hits;  // "" a plain single blow
        std::vector<int> counts;
    };
    for (const Case& c : {
             Case{{"", "", ""}, {1, 1, 2}},
             Case{{"1/2", "2/2", "1/2", "2/2"}, {1, 2, 1, 2}},
             Case{{"dash", "dash", "hit", "push"}, {1, 2, 3, 4}},
             Case{{"", "dash", ""}, {1, 2, 3}},
         }) {
        // The large health pool keeps the foe alive through the whole series, since a defeat would
        // end the battle and refuse the rest.
        battle({team("D0001")}, {team("D0002", 100, 0, 100000)});
        std::vector<int> counts;
        for (const char* first : c.hits) {
            const nlohmann::json effects = *first ? list(first, 0) : nlohmann::json::array();
            ASSERT_TRUE(foe().damageAttack("N", 1, effects, 0));
            counts.push_back(arena().myComboObj().combo());
        }
        EXPECT_EQ(counts, c.counts);
        // The hits on the enemy count for the player's side only.
        EXPECT_EQ(arena().enComboObj().combo(), 0);
        arena().disposeTemporarily();
    }
}

TEST_F(DuziAniDamageTest, TheComboShowsFromTheSecondHitAndTimesOut) {
    battle({team("D0001")}, {team("D0002", 100, 0, 100000)});
    ComboObj& combo = arena().myComboObj();
    foe().damageAttack("N", 1, list("dash", 0), 0);
    EXPECT_EQ(combo.combo(), 1);
    EXPECT_FALSE(combo.visible());
    foe().damageAttack("N", 1, list("dash", 0), 0);
    EXPECT_TRUE(combo.visible());
    int opaque = 0;
    int frames = 0;
    arena().setSpeedMul(1);
    // The frame limit keeps a combo that never hides from hanging the test. Of the 67 frames about
    // 60 are fully opaque, and the rest are the fade.
    while (combo.visible() && frames < 200) {
        combo.enterHandler();
        ++frames;
        if (combo.alpha() >= 1) ++opaque;
    }
    EXPECT_EQ(frames, 67);
    EXPECT_NEAR(opaque, 60, 1);
    EXPECT_EQ(combo.combo(), 0);
    // Slow motion takes five times as long.
    foe().damageAttack("N", 1, list("dash", 0), 0);
    combo.setSpeedMul(0.2);
    frames = 0;
    // This loop watches an() instead of visible(), because the count went back to 0 and a single
    // new hit does not bring the combo into view. At speed 0.2 it needs 334 frames, about five
    // times 67.
    while (combo.an() > 0 && frames < 1000) {
        combo.enterHandler();
        ++frames;
    }
    EXPECT_EQ(frames, 334);
}

// A charge of 1 is worth 5000 on the gauge, so 1.6 gives 8000, and either half of a split blow
// gives half of its charge, 2500. The amount of damage plays no part in it.
TEST_F(DuziAniDamageTest, ChargeGoesToTheAttackersSideHalvedForTheHalves) {
    struct Case {
        const char* first;
        double charge;
        int gained;
    };
    for (const Case& c : {Case{"", 1, 5000}, Case{"2/2", 1, 2500}, Case{"1/2", 1, 2500},
                          Case{"hit", 1.6, 8000}, Case{"", 0, 0}}) {
        SCOPED_TRACE(c.first);
        // A new battle has to begin with an empty gauge, or the second case would read 7500
        // instead of 2500.
        battle({team("D0001")}, {team("D0002", 100, 0, 100000)});
        const nlohmann::json effects = *c.first ? list(c.first) : nlohmann::json::array();
        foe().damageAttack("N", 10, effects, c.charge);
        EXPECT_EQ(ArenaMgr::getInstance().myDuziPower(), c.gained);
        // A stage enemy's gauge never fills.
        me().damageAttack("N", 10, nlohmann::json::array(), 1);
        EXPECT_EQ(ArenaMgr::getInstance().enDuziPower(), 0);
    }
}

// "hit" plays the strong reaction, "week_hit" and "dash" the light one, and "push" moves the
// fighter without changing its animation. Effects in one list add up, so push with hit gives both.
// Outside the active status the damage still counts but neither animation nor push happens.
TEST_F(DuziAniDamageTest, EffectsReactOnlyOnAnActiveSurvivor) {
    struct Case {
        nlohmann::json effects;
        int status;
        const char* state;  // "" keeps the state before
        double push;
    };
    const int ACTIVE = DuziAni::ARENA_STATUS_ACTIVE;
    for (const Case& c : {
             Case{list("hit"), ACTIVE, AniMgr::ANI_DAMAGE2, 0},
             Case{list("week_hit"), ACTIVE, AniMgr::ANI_DAMAGE, 0},
             Case{list("dash", -60), ACTIVE, AniMgr::ANI_DAMAGE, -60},
             Case{list("push", 50), ACTIVE, "", 50},
             Case{
                 nlohmann::json::array({nlohmann::json::array({"push", 50}), nlohmann::json::array({"hit"})}),
                 ACTIVE, AniMgr::ANI_DAMAGE2, 50},
             Case{list("gun"), ACTIVE, "", 0},
             Case{list("hit"), DuziAni::ARENA_STATUS_CHANGE_READY, "", 0},
             Case{list("dash", 90), DuziAni::ARENA_STATUS_CHANGE_READY, "", 0},
         }) {
        SCOPED_TRACE(c.effects.dump() + " status " + std::to_string(c.status));
        battle({team("D0001")}, {team("D0002", 100, 0, 1000)});
        foe().setArenaStatus(c.status);
        // Read after the status is set, so that an animation started by setArenaStatus would not
        // be mistaken for a reaction to the hit.
        const std::string before = foe().getNowAni();
        EXPECT_TRUE(foe().damageAttack("N", 10, c.effects, 0));
        EXPECT_EQ(foe().getNowAni(), *c.state ? c.state : before);
        EXPECT_EQ(foe().pushDist(), c.push);
    }
}

TEST_F(DuziAniDamageTest, AHitCancelsTheWindUpButTheCoolDownStaysSpent) {
    for (const char* name : {"hit", "week_hit", "dash", "ice"}) {
        SCOPED_TRACE(name);
        battle({team("D0001")}, {team("D0002")}, 400);
        ASSERT_TRUE(arena().readySuper());
        EXPECT_TRUE(me().readyFlag());
        EXPECT_TRUE(me().alertMark()->visible());
        // Cleared after the super is readied, so that the log holds only what the cancel itself
        // plays.
        sound().clearLog();
        // Applies the effects alone, without a damage amount.
        effect(me(), list(name, 0));
        EXPECT_FALSE(me().readyFlag());
        EXPECT_FALSE(me().alertMark()->visible());
        const ArenaDuziEffSp& fx = *arena().myDuziEffSp();
        EXPECT_EQ(fx.shieldAni()->parent(), &fx);
        EXPECT_EQ(fx.shieldAni()->state().currentAnimationName(), "play_03");
        EXPECT_EQ(sound().played(), std::vector<std::string>{"SOUND_SUPER_CANCEL"});
        // The super must not be ready again: the wind-up was lost but its cool-down had already
        // begun.
        EXPECT_FALSE(ArenaMgr::getInstance().chkMySkillActive(ArenaMgr::SKILL_SUPER));
    }
}

// Walks one frozen fighter through its whole course, so the steps build on each other: freeze,
// refused actions, a plain blow, a pause, and finally the thaw.
TEST_F(DuziAniDamageTest, FreezingHoldsUntilAStrongHitThaws) {
    battle({team("D0001")}, {team("D0002", 100, 0, 1000)}, 400);
    EXPECT_TRUE(foe().damageAttack("", 0, list("ice"), 0));
    EXPECT_TRUE(foe().iceFlag());
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    EXPECT_EQ(foe().skeletonAni()->skeleton().g(), 20);
    const double trackTime = foe().skeletonAni()->state().getCurrent()->trackTime();
    step(1);
    // With a time scale of 0 a full second of battle must not move the animation at all.
    EXPECT_DOUBLE_EQ(foe().skeletonAni()->state().getCurrent()->trackTime(), trackTime);
    // Frozen: no dash, super or switch of its own.
    EXPECT_FALSE(foe().actDash());
    EXPECT_FALSE(foe().readyChange());
    EXPECT_FALSE(arena().readyEnSuper());
    // A plain blow leaves it frozen and blue.
    EXPECT_TRUE(foe().damageAttack("N", 10, nlohmann::json::array(), 1));
    EXPECT_TRUE(foe().iceFlag());
    EXPECT_EQ(foe().skeletonAni()->skeleton().b(), 50);
    // Pausing and resuming the battle runs the skeleton again but the freeze goes on.
    arena().pauseGame();
    arena().continueGame();
    EXPECT_TRUE(foe().iceFlag());
    EXPECT_FALSE(foe().actDash());
    // The shatter thaws it at the battle's speed and flashes white.
    arena().setSpeedMul(0.2);
    EXPECT_TRUE(foe().damageAttack("N", 10, list("hit"), 1));
    EXPECT_FALSE(foe().iceFlag());
    EXPECT_DOUBLE_EQ(foe().skeletonAni()->timeScale(), 0.2);
    EXPECT_EQ(foe().skeletonAni()->skeleton().r(), 10);
    // The white flash is short: 0.2 seconds later the red tint is back to its plain value of 1.
    step(0.2);
    EXPECT_EQ(foe().skeletonAni()->skeleton().r(), 1);
}

// With 50 health and no defence a blow of 80 would leave -30, so health is held at 0. The dash's
// push of 150 is dropped because only a survivor reacts, and the same call ends the battle with a
// win.
TEST_F(DuziAniDamageTest, ALethalHitLeavesExactlyZeroAndNoPush) {
    battle({team("D0001")}, {team("D0002", 100, 0, 50)});
    EXPECT_TRUE(foe().damageAttack("N", 80, list("dash", 150), 1));
    EXPECT_EQ(foe().sta(), 0);
    EXPECT_EQ(foe().pushDist(), 0);
    EXPECT_EQ(foe().arenaStatus(), DuziAni::ARENA_STATUS_DIE);
    EXPECT_EQ(foe().getNowAni(), AniMgr::ANI_DIE);
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
    EXPECT_TRUE(arena().winFlag());
    // Every later hit is refused without a number.
    EXPECT_FALSE(me().damageAttack("N", 80, nlohmann::json::array(), 1));
    EXPECT_EQ(me().sta(), 1000);
}

TEST_F(DuziAniDamageTest, AnArenaEnemyThinksOfSwitchingAfterEveryHitItSurvives) {
    battle({team("D0001"), team("D0002")}, {team("D0003", 100, 0, 500), team("D0004", 100, 0, 1000)});
    ArenaMgr::getInstance().reinitArenaData();  // the opening cool-down of its switch is over
    // Fixes the enemy's draw when it considers a switch. The hit's amount is given outright, so no
    // attack roll uses up this number.
    platform::Random::gameplay().script({0.4});
    EXPECT_TRUE(foe().damageAttack("N", 10, nlohmann::json::array(), 1));
    EXPECT_EQ(foe().arenaStatus(), DuziAni::ARENA_STATUS_CHANGE_READY);
    // The switch's cool-down is spent as soon as the fighter gets ready to change, not when the
    // change is finished.
    EXPECT_FALSE(ArenaMgr::getInstance().chkEnSkillActive(ArenaMgr::SKILL_CHANGE));
}

}  // namespace
