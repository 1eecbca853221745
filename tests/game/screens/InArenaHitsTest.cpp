// Hit resolution on a staged battle: which box meets which (exactly at their edges, in the
// screen's space), the blows of normal, dash and super events with their factors, pushes,
// charges and sounds, dash clashes, the freeze and its shatter, and the dinopower hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"

namespace {

// Every roll of these cases draws 0.5 (a roll of exactly the attack) and a critical draw that
// never hits.
constexpr double MID = 0.5;
constexpr double NO_CRIT = 0.99;

class InArenaHitsTest : public BattleTestEnv {
  protected:
    /// A stage battle of an attacker of that code (attack 100) against a defender (defence 10,
    /// HP 5000) `gap` pixels in front of it, at zoom 1 unless told.
    void stage(const std::string& attacker, std::string defender = "D0001", double gap = 150) {
        // A stage's computer never fights with the player's own dinobot.
        if (defender == attacker) defender = attacker == "D0001" ? "D0002" : "D0001";
        battle({team(attacker, 100, 10, 5000)}, {team(defender, 100, 10, 5000)}, gap);
        arena().shakeobjSp()->setZoom(1, false);
        sound().clearLog();
    }
    /// The damage a normal roll of `attack` times `factor` deals through defence `def`.
    static int dealt(int attack, double factor, int def = 10) {
        const double d = std::floor(0.8 * attack) + std::floor(MID * 0.4 * attack);
        return std::max(1, static_cast<int>(std::floor(d * factor)) - def);
    }
    /// The damage of a blow of `from` on `to`: the normal roll, or the skill roll with `skill`.
    static int blow(const DuziAni& from, const DuziAni& to, double factor, bool skill = false) {
        return dealt(skill ? static_cast<int>(from.duziSkillAtt()) : from.att(), factor, to.def());
    }
    /// Drops what a case left of the scripted draws.
    static void unscript() {
        platform::Random& draws = platform::Random::gameplay();
        while (draws.scriptedLeft() > 0) draws.next();
    }
    static void rolls(int count = 1) {
        unscript();
        std::vector<double> draws;
        for (int i = 0; i < count; ++i) {
            draws.push_back(MID);
            draws.push_back(NO_CRIT);
        }
        platform::Random::gameplay().script(draws);
    }
    std::vector<std::string> playedSince(std::size_t from) const {
        const auto& all = const_cast<InArenaHitsTest*>(this)->sound().played();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
};

// Each box against the hit box of the other side: touching edges do not meet, a pixel more
// does; the enemy's boxes reach the other way. The zoom and the camera move both alike.
TEST_F(InArenaHitsTest, BoxesMeetOnlyPastTheirEdgesInTheScreensSpace) {
    stage("D0001");
    struct Case {
        const char* box;
        bool enemyAttacks;
        double zoom;
        double inside;  // pixels past the touching gap
        bool meets;
    };
    const std::vector<Case> cases = {
        {"att", false, 1, 0, false},    {"att", false, 1, 1, true},    {"att", true, 1, 0, false},
        {"att", true, 1, 1, true},      {"reach", false, 1, 0, false}, {"reach", false, 1, 1, true},
        {"reach", true, 1, 0, false},   {"reach", true, 1, 1, true},   {"super", false, 1, 0, false},
        {"super", false, 1, 1, true},   {"super", true, 1, 0, false},  {"super", true, 1, 1, true},
        {"att", false, 1.5, -2, false}, {"att", false, 1.5, 2, true},  {"reach", true, 1.5, -2, false},
        {"reach", true, 1.5, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + (c.enemyAttacks ? " enemy" : " player") + " zoom " +
                     std::to_string(c.zoom) + " in " + std::to_string(c.inside));
        arena().shakeobjSp()->setZoom(c.zoom, false);
        DuziAni& attacker = c.enemyAttacks ? foe() : me();
        DuziAni& defender = c.enemyAttacks ? me() : foe();
        const std::string box = c.box;
        const double reach = box == "att"     ? DuziAni::ATT_W
                             : box == "reach" ? attacker.moveDist()
                                              : attacker.spAttDist();
        // The hit box reaches half its width to either side of the defender's feet.
        const double gap = reach + DuziAni::HIT_W / 2 - c.inside;
        me().setX(0);
        foe().setX(gap);
        defender.setSta(5000);
        rolls(2);
        const int before = defender.sta();
        if (box == "att") {
            arena().duziAttack(attacker, nlohmann::json::array());
            EXPECT_EQ(defender.sta() < before, c.meets);
        } else if (box == "reach") {
            EXPECT_EQ(arena().chkDuziAttackDist(attacker), c.meets);
        } else {
            arena().chkDuziSuperAttack(attacker, "hit_1/4");
            EXPECT_EQ(defender.sta() < before, c.meets);
        }
        unscript();
        defender.ani(AniMgr::ANI_DEFAULT);
    }
}

// The normal blow: the roll at factor 1 with the given halves; none on a defender without HP,
// and no reach test for an actor that is not in play.
TEST_F(InArenaHitsTest, ANormalBlowLandsTheRollWithItsEffects) {
    stage("D0001");
    rolls();
    arena().duziAttack(me(), nlohmann::json::array());
    const int one = blow(me(), foe(), 1);
    EXPECT_EQ(foe().sta(), 5000 - one);
    const int gauge = ArenaMgr::getInstance().myDuziPower();
    EXPECT_GT(gauge, 0);
    // The first half of a two-hit blow takes half of it, the enemy hits back the other way.
    rolls();
    arena().duziAttack(me(), list("1/2"));
    EXPECT_EQ(foe().sta(), 5000 - one - static_cast<int>(std::ceil(one * 0.5)));
    rolls();
    arena().duziAttack(foe(), nlohmann::json::array());
    EXPECT_EQ(me().sta(), 5000 - blow(foe(), me(), 1));
    // No HP left: nothing is rolled.
    foe().setSta(0);
    rolls();
    arena().duziAttack(me(), nlohmann::json::array());
    EXPECT_EQ(platform::Random::gameplay().scriptedLeft(), 2u);
}

// Each dash event: its factor, push, charge and sounds, by the attacker's code.
TEST_F(InArenaHitsTest, DashEventsDealTheirFactorPushAndCharge) {
    struct Case {
        const char* code;
        const char* event;
        double factor;
        int push;  // 1: dashDist1, 2: dashDist2, 0: none
        bool charged;
        std::vector<std::string> sounds;
    };
    using S = SoundMgr;
    const std::vector<Case> cases = {
        {"D0002", "hit_1/1", 1.5, 1, true, {}},
        {"D0001", "hit_1/3", 0.3, 1, false, {S::SOUND_D_DEF_DASH}},
        {"D0001", "hit_2/3", 0.3, 1, false, {S::SOUND_D_DEF_DASH}},
        {"D0001", "hit_3/3", 1.3, 2, true, {S::SOUND_D_ATT_1}},
        {"D0007", "hit_dash_1", 0.3, 1, false, {S::SOUND_D_DEF_DASH}},
        {"D0004", "hit_dash_1", 0.2, 1, false, {S::SOUND_D_DEF_DASH}},
        {"D0005", "hit_dash_1", 0.2, 1, false, {S::SOUND_D_DEF_DASH}},
        {"D0008", "hit_dash_1", 0.2, 1, false, {S::SOUND_D_DEF_DASH}},
        {"D0006", "hit_dash_1", 0.3, 1, false, {S::SOUND_D_DEF_DASH, S::SOUND_LAND}},
        {"D0007", "hit_dash_2", 1.5, 2, true, {S::SOUND_D_ATT_1}},
        {"D0004", "hit_dash_2", 1.2, 2, true, {S::SOUND_D_ATT_1}},
        {"D0005", "hit_dash_2", 1.2, 2, true, {S::SOUND_D_ATT_1}},
        {"D0008", "hit_dash_2", 1.2, 2, true, {S::SOUND_D_ATT_1}},
        {"D0006", "hit_dash_2", 1.4, 2, true, {S::SOUND_D_ATT_1, S::SOUND_MISS_S_1}},
        {"D0006", "hit_dash_3", 0.3, 0, false, {S::SOUND_D_DEF_DASH}},
    };
    for (const Case& c : cases) {
        for (bool enemy : {false, true}) {
            SCOPED_TRACE(std::string(c.code) + " " + c.event + (enemy ? " enemy" : ""));
            if (enemy)
                stage("D0001", c.code);
            else
                stage(c.code);
            DuziAni& attacker = enemy ? foe() : me();
            DuziAni& defender = enemy ? me() : foe();
            ArenaMgr& state = ArenaMgr::getInstance();
            // Gauges count for the arena's enemy only; a stage battle's computer charges none.
            const int gauge = enemy ? state.enDuziPower() : state.myDuziPower();
            const std::size_t sounds = sound().played().size();
            rolls();
            arena().duziDashAttack(attacker, c.event);
            EXPECT_EQ(defender.sta(), 5000 - blow(attacker, defender, c.factor));
            const int push = c.push == 1 ? attacker.dashDist1() : c.push == 2 ? attacker.dashDist2() : 0;
            EXPECT_EQ(defender.pushDist(), push);
            // The pushes point away from the attacker.
            if (push != 0) {
                EXPECT_EQ(push > 0, !enemy);
            }
            if (!enemy) {
                EXPECT_EQ(state.myDuziPower() > gauge, c.charged);
            }
            EXPECT_EQ(playedSince(sounds), c.sounds);
        }
    }
}

// A dash blow refused by a shielded or dodging defender stops the dash at once; a dash whose
// box misses runs on.
TEST_F(InArenaHitsTest, ARefusedDashBlowStopsTheDashAMissDoesNot) {
    stage("D0004");
    me().ani(AniMgr::ANI_DASH_ATTACK);
    for (int f = 0; f < 60 && me().duziDashSpeed() <= 0; ++f)
        platform::Juggler::defaultJuggler().advanceTime(FRAME);
    ASSERT_GT(me().duziDashSpeed(), 0);
    foe().setX(2000);
    arena().duziDashAttack(me(), "hit_dash_1");
    EXPECT_GT(me().duziDashSpeed(), 0);
    foe().setX(150);
    foe().setSuperFlag(true);
    rolls();
    arena().duziDashAttack(me(), "hit_dash_1");
    EXPECT_EQ(foe().sta(), 5000);
    EXPECT_EQ(me().duziDashSpeed(), 0);
    EXPECT_EQ(me().duziDashX(), me().x());
}

// Two dashes meet: each takes 1.5 times the other's roll and is thrown 150 px along the other's
// facing; a dashing Brachiosaurus takes the event's blow instead; a knock-out by the first blow
// refuses the second.
TEST_F(InArenaHitsTest, DashesThatMeetClash) {
    struct Case {
        const char* defender;
        int defenderSta;
        bool clash;
        bool attackerHit;
    };
    for (const Case& c : {Case{"D0001", 5000, true, true}, Case{"D0003", 5000, false, false},
                          Case{"D0001", 1, true, false}}) {
        SCOPED_TRACE(std::string(c.defender) + " HP " + std::to_string(c.defenderSta));
        stage("D0007", c.defender);
        foe().setSta(c.defenderSta);
        me().ani(AniMgr::ANI_DASH_ATTACK);
        foe().ani(AniMgr::ANI_DASH_ATTACK);
        rolls(2);
        arena().duziDashAttack(me(), "hit_dash_1");
        if (c.clash) {
            EXPECT_EQ(foe().sta(), std::max(0, c.defenderSta - blow(me(), foe(), 1.5)));
            EXPECT_EQ(playsOf(SoundMgr::SOUND_D_HIT), 1);
            EXPECT_EQ(playsOf(SoundMgr::SOUND_D_DEF_DASH), 0);
        } else {
            EXPECT_EQ(foe().sta(), c.defenderSta - blow(me(), foe(), 0.3));
            EXPECT_EQ(playsOf(SoundMgr::SOUND_D_HIT), 0);
        }
        if (c.clash && c.defenderSta > 1) {
            EXPECT_EQ(foe().pushDist(), 150 * me().dir());
            EXPECT_EQ(me().pushDist(), 150 * foe().dir());
        }
        EXPECT_EQ(me().sta(), c.attackerHit ? 5000 - blow(foe(), me(), 1.5) : 5000);
        if (c.defenderSta == 1) {
            EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
        }
    }
}

// Each super event's blow by the attacker's code: the skill roll's factor, the push and the
// stagger, or the freeze.
TEST_F(InArenaHitsTest, SuperEventsDealTheirSkillFactorsAndEffects) {
    struct Case {
        const char* code;
        const char* event;
        double factor;  // 0: no damage
        bool push;
        bool hit;
        bool ice;
    };
    const std::vector<Case> cases = {
        {"D0002", "charge_att_1/1", 1, true, true, false},
        {"D0001", "hit_1/4", 1, false, true, false},
        {"D0001", "hit_2/4", 1, false, true, false},
        {"D0004", "hit_3/4", 1, false, true, false},
        {"D0001", "hit_4/4", 1, true, true, false},
        {"D0007", "super_hit_1/5", 0.4, false, true, false},
        {"D0007", "super_hit_5/5", 2.4, true, true, false},
        {"D0006", "super_hit_1/3", 0.4, true, true, false},
        {"D0006", "super_hit_3/3", 0.4, true, true, false},
        {"D0003", "super_hit_2/3", 0, false, false, true},
        {"D0001", "super_hit_2/3", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.event);
        stage(c.code, "D0001", 200);
        const int gauge = ArenaMgr::getInstance().myDuziPower();
        rolls();
        arena().chkDuziSuperAttack(me(), c.event);
        const int expected = c.factor > 0 ? blow(me(), foe(), c.factor, true) : 0;
        EXPECT_EQ(foe().sta(), 5000 - expected);
        EXPECT_EQ(foe().pushDist(), c.push ? me().spPushDist() : 0);
        EXPECT_EQ(foe().getNowAni() == AniMgr::ANI_DAMAGE2, c.hit || c.ice);
        EXPECT_EQ(foe().iceFlag(), c.ice);
        EXPECT_EQ(ArenaMgr::getInstance().myDuziPower() > gauge, c.factor > 0);
    }
}

// The Brachiosaurus' super: three freezes without damage, then the shatter that damages and
// thaws only a frozen defender, each with its white flash and its sound.
TEST_F(InArenaHitsTest, TheFreezeNeverDamagesAndOnlyAFrozenDefenderShatters) {
    stage("D0003", "D0001", 200);
    for (const char* freeze : {"super_hit_1/3", "super_hit_2/3", "super_hit_3/3"}) {
        arena().chkDuziSuperAttack(me(), freeze);
        EXPECT_TRUE(foe().iceFlag());
        EXPECT_EQ(foe().sta(), 5000);
    }
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    rolls();
    arena().chkDuziSuperAttack(me(), "super_hit_act");
    EXPECT_EQ(arena().exSkillMask()->alpha(), 1);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_ICE0), 1);
    EXPECT_FALSE(foe().iceFlag());
    EXPECT_EQ(foe().sta(), 5000 - blow(me(), foe(), 1, true));
    EXPECT_GT(foe().skeletonAni()->timeScale(), 0);
    // The flash fades in 0.2 s.
    step(0.2);
    EXPECT_EQ(arena().exSkillMask()->alpha(), 0);
    // A shatter on a thawed defender flashes and sounds but deals nothing.
    const int sta = foe().sta();
    arena().chkDuziSuperAttack(me(), "super_hit_act");
    EXPECT_EQ(foe().sta(), sta);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_ICE0), 2);
    EXPECT_EQ(arena().exSkillMask()->alpha(), 1);
}

// Each dinobot's dash and super played by its skeleton against a defender in reach: the blows
// in the order they land, each by its factor (the dash's on the normal roll, the super's on the
// skill roll), and the freezes.
TEST_F(InArenaHitsTest, EachDinobotsDashAndSuperLandTheirBlowsInOrder) {
    struct Case {
        const char* code;
        const char* state;
        std::vector<double> factors;  // 0 stands for a freeze
    };
    const char* DASH = AniMgr::ANI_DASH_ATTACK;
    const char* SUPER = AniMgr::ANI_S_ATTACK;
    const std::vector<Case> cases = {
        {"D0001", DASH, {0.3, 0.3, 1.3}},
        {"D0002", DASH, {1.5}},
        {"D0003", DASH, {}},
        {"D0004", DASH, {0.2, 0.2, 0.2, 1.2}},
        {"D0005", DASH, {0.2, 0.2, 1.2}},
        {"D0006", DASH, {0.3, 0.3, 1.4}},
        {"D0007", DASH, {0.3, 1.5}},
        {"D0008", DASH, {0.2, 0.2, 0.3, 1.2}},
        {"D0001", SUPER, {1, 1, 1, 1}},
        {"D0002", SUPER, {1}},
        {"D0003", SUPER, {0, 0, 0, 1}},
        {"D0004", SUPER, {1, 1, 1, 1}},
        {"D0006", SUPER, {0.4, 0.4, 0.4, 2.4}},
        {"D0007", SUPER, {0.4, 0.4, 0.4, 0.4, 2.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.state);
        stage(c.code, "D0001", 200);
        unscript();
        platform::Random::gameplay().script(std::vector<double>(100, MID));
        const bool dash = std::string(c.state) == DASH;
        std::vector<std::string> expected;
        for (double f : c.factors)
            expected.push_back(f == 0 ? "ice" : std::to_string(blow(me(), foe(), f, !dash)));
        // Each landed blow counts on the attacker's combo; one that takes no HP is a freeze.
        std::vector<std::string> landed;
        int sta = foe().sta();
        int combo = arena().myComboObj().combo();
        me().ani(c.state);
        for (int f = 0; f < 150; ++f) {
            // Only the skeletons run: nobody moves, the defender stays in reach.
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            const int hits = arena().myComboObj().combo() - combo;
            if (hits == 1) landed.push_back(foe().sta() < sta ? std::to_string(sta - foe().sta()) : "ice");
            if (hits > 1) landed.push_back(std::to_string(hits) + " blows at once");
            combo = arena().myComboObj().combo();
            sta = foe().sta();
        }
        EXPECT_EQ(landed, expected);
        // The Brachiosaurus' dash is a shot, which the projectile layer flies.
        EXPECT_EQ(arena().myDuziShotSp()->vMoveBullet().size(),
                  std::string(c.code) == "D0003" && dash ? 1u : 0u);
    }
}

// A normal pose lands one blow or two halves, only while the actor is bound to the battle.
TEST_F(InArenaHitsTest, NormalPosesLandOneBlowOrTwoHalvesOnlyWhileBound) {
    stage("D0001");
    struct Case {
        double pick;  // the pose's draw: a single blow below one half, two halves above
        bool bound;
        std::vector<int> drops;
    };
    const int one = blow(me(), foe(), 1);
    const int half = static_cast<int>(std::ceil(one * 0.5));
    for (const Case& c : {Case{0.1, false, {}}, Case{0.1, true, {one}}, Case{0.9, true, {half, half}}}) {
        SCOPED_TRACE(std::to_string(c.pick) + (c.bound ? " bound" : ""));
        me().setArena(c.bound ? &arena() : nullptr);
        unscript();
        platform::Random::gameplay().script({c.pick, MID, NO_CRIT, MID, NO_CRIT});
        std::vector<int> drops;
        int sta = foe().sta();
        me().ani(AniMgr::ANI_ATTACK);
        for (int f = 0; f < 60; ++f) {
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            if (foe().sta() < sta) drops.push_back(sta - foe().sta());
            sta = foe().sta();
        }
        EXPECT_EQ(drops, c.drops);
        unscript();
    }
    me().setArena(&arena());
}

// Only the player's dash shakes the camera ("vibration_rd"); the enemy's shakes nothing.
TEST_F(InArenaHitsTest, OnlyThePlayersDashShakesTheCamera) {
    for (bool enemy : {true, false}) {
        SCOPED_TRACE(enemy ? "enemy" : "player");
        stage("D0001", "D0002", 150);
        arena().shakeobjSp()->shake(0);
        (enemy ? foe() : me()).ani(AniMgr::ANI_DASH_ATTACK);
        std::vector<int> kinds;
        for (int f = 0; f < 72; ++f) {
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            if (const int kind = arena().shakeobjSp()->shakeKind()) {
                kinds.push_back(kind);
                arena().shakeobjSp()->shake(0);
            }
        }
        EXPECT_EQ(kinds, enemy ? std::vector<int>{} : std::vector<int>{InArena::SHAKE_RD});
    }
}

// A dinopower hit takes about 1 % of the victim's maximum HP wherever it stands, ignoring
// defence, and moves it 4 px back; a refused hit moves nothing.
TEST_F(InArenaHitsTest, DinopowerHitsIgnoreBoxesAndDefence) {
    battle({team("D0001", 100, 10, 5000), team("D0002")}, {team("D0004", 100, 200, 5000), team("D0003")},
           3000);
    platform::Random::gameplay().script({0.5, 0.5});
    arena().hitDuziPower(0.01);
    EXPECT_EQ(foe().sta(), 5000 - static_cast<int>(std::ceil(5000 * 0.01 * 1.0)));
    EXPECT_EQ(foe().x(), 3004);
    arena().enHitDuziPower(0.01);
    EXPECT_EQ(me().sta(), 5000 - 50);
    EXPECT_EQ(me().x(), -4);
    foe().setSuperFlag(true);
    platform::Random::gameplay().script({0.5});
    arena().hitDuziPower(0.01);
    EXPECT_EQ(foe().x(), 3004);
    EXPECT_EQ(foe().sta(), 4950);
}

}  // namespace

namespace {

// The freeze and the shatter as the player sees them: the frozen defender held blue, then the
// white flash over the field halfway through its fade.
TEST_F(InArenaHitsTest, SnapshotsOfTheFreezeAndTheShatter) {
    stage("D0003", "D0001", 200);
    for (int i = 0; i < 300; ++i) arena().moveBg();
    arena().setVisible(true);
    RootTestEnv::stage().stage().addChild(game().inArena());
    for (const char* freeze : {"super_hit_1/3", "super_hit_2/3", "super_hit_3/3"})
        arena().chkDuziSuperAttack(me(), freeze);
    ASSERT_TRUE(foe().iceFlag());
    RootTestEnv::stage().draw();
    ASSERT_TRUE(RootTestEnv::stage().framework().snapshot(testsupport::outputDir() / "battle_freeze.png"));
    rolls();
    arena().chkDuziSuperAttack(me(), "super_hit_act");
    step(0.1);
    // Halfway through its time the eased fade has taken three quarters of the white.
    EXPECT_NEAR(arena().exSkillMask()->alpha(), 0.25, 0.01);
    RootTestEnv::stage().draw();
    ASSERT_TRUE(
        RootTestEnv::stage().framework().snapshot(testsupport::outputDir() / "battle_shatter_flash.png"));
    arena().removeFromParent(false);
}

}  // namespace
