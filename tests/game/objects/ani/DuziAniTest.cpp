/*
 * Plays the states of single fighters and checks the animation, the recorded state name, the flags
 * and what skeleton events cause elsewhere. An actor must be armed with init() before ani() plays
 * on the clock, and step() then advances the shared juggler so that events and completions arrive.
 * Tests that need a battle screen bind one with setArena(), while the bomb test after a dash runs
 * in a full battle. The animation manager is shared, so table-driven tests clear its player
 * fighters between cases to keep one case's state out of the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/objects/ani/DuziAniTestEnv.hpp"
#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AlertObj.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/GroundSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"

namespace {

class DuziAniTest : public DuziAniTestEnv {
  protected:
    // The battle screen the fighters report to; the root is built but not started.
    InArena& arena() {
        // Built on first use, so tests without a battle screen do not pay for it. The game root
        // has to come first because the screen is constructed on it.
        if (!mArena) {
            makeGame(false, false);
            mArena = std::make_shared<InArena>(game());
        }
        return *mArena;
    }

    // Null until arena() is first called. The fixture owns the screen and actors are only given
    // its plain address, so it has to last for the whole test.
    std::shared_ptr<InArena> mArena;
};

TEST_F(DuziAniTest, EachStatePlaysItsAnimationAndRecordsItsName) {
    struct Case {
        const char* state;
        int status;
        const char* animation;  // "" keeps the animation before
        bool loop;
        // Whether getNowAni() takes the new name. The act and select states play an animation but
        // leave the idle recorded, and names without an animation change nothing.
        bool recorded;
        // Expected alpha of the closed-eye slot: 1 in the two damage states and in death, 0
        // elsewhere.
        double eyes;
        double trackTime;  // the reset step and the selection skip ahead at once
    };
    const int NONE = DuziAni::ARENA_STATUS_NONE;
    const int ACTIVE = DuziAni::ARENA_STATUS_ACTIVE;
    for (const Case& c : {
             Case{AniMgr::ANI_DEFAULT, NONE, "duzi_idle_01", true, true, 0, 0},
             Case{AniMgr::ANI_DEFAULT, ACTIVE, "duzi_idle_02", true, true, 0, 0},
             Case{AniMgr::ANI_DEFAULT, DuziAni::ARENA_STATUS_CHANGE_IN, "duzi_idle_02", true, true, 0, 0},
             Case{AniMgr::ANI_ACT, NONE, "duzi_idle_03", false, false, 0, 0},
             Case{AniMgr::ANI_SELECT, NONE, "duzi_idle_03", false, false, 0, 1.3},
             Case{AniMgr::ANI_WALK, ACTIVE, "duzi_walk_01", true, true, 0, 0},
             Case{AniMgr::ANI_SLIDE_OUT, ACTIVE, "duzi_walk_02_2", false, true, 0, 0},
             Case{AniMgr::ANI_SLIDE_IN, ACTIVE, "duzi_walk_02_1", false, true, 0, 0},
             Case{AniMgr::ANI_DASH_ATTACK, ACTIVE, "duzi_attack_03", false, true, 0, 0},
             Case{AniMgr::ANI_S_ATTACK, ACTIVE, "duzi_attack_04", false, true, 0, 0.1},
             Case{AniMgr::ANI_DUZI_POWER, ACTIVE, "duzi_attack_05", false, true, 0, 0},
             Case{AniMgr::ANI_MISS, ACTIVE, "duzi_miss_01", false, true, 0, 0},
             Case{AniMgr::ANI_DAMAGE, ACTIVE, "duzi_damage_01", false, true, 1, 0.1},
             Case{AniMgr::ANI_DAMAGE2, ACTIVE, "duzi_damage_02", false, true, 1, 0.1},
             Case{AniMgr::ANI_DIE, ACTIVE, "duzi_die_01", false, true, 1, 0.1},
             Case{AniMgr::ANI_DIE_NOW, ACTIVE, "", true, false, 0, 0},
             Case{AniMgr::ANI_MOVE, ACTIVE, "", true, false, 0, 0},
             Case{AniMgr::ANI_REVIVAL, ACTIVE, "", true, false, 0, 0},
             Case{"no_such_state", ACTIVE, "", true, false, 0, 0},
         }) {
        SCOPED_TRACE(std::string(c.state) + " status " + std::to_string(c.status));
        const auto a = actor("D0001");
        a->init(c.status, record("HA12"));
        // Starting from the idle gives the cases that keep the animation before a known one to
        // keep.
        a->ani(AniMgr::ANI_DEFAULT);
        const std::string before = current(*a);
        a->ani(c.state);
        EXPECT_FALSE(a->missFlag());
        const auto entry = a->skeletonAni()->state().getCurrent();
        ASSERT_TRUE(entry);
        // An empty name has the terminator as its first character, so the test is false and the
        // earlier animation is expected.
        EXPECT_EQ(entry->animationName(), *c.animation ? c.animation : before);
        EXPECT_EQ(entry->loop(), c.loop);
        EXPECT_NEAR(entry->trackTime(), c.trackTime, 1e-9);
        EXPECT_EQ(a->getNowAni(), c.recorded ? c.state : AniMgr::ANI_DEFAULT);
        EXPECT_EQ(a->skeletonAni()->skeleton().findSlot("closed_eye")->alpha(), c.eyes);
        // Reset or not, the armour is on.
        EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "a12_head_0");
        AniMgr::getInstance().removeMyDuziAll();
    }
}

TEST_F(DuziAniTest, TheAttackStateDrawsOneOfTheTwoBlows) {
    const auto a = actor("D0002");
    a->init(DuziAni::ARENA_STATUS_ACTIVE, record());
    // Both blows are recorded under the same state name, so only the animation tells which one was
    // drawn.
    for (const auto& [draw, animation] :
         std::vector<std::pair<double, std::string>>{{0.1, "duzi_attack_01"}, {0.6, "duzi_attack_02"}}) {
        platform::Random::gameplay().script({draw});
        a->ani(AniMgr::ANI_ATTACK);
        EXPECT_EQ(current(*a), animation);
        EXPECT_EQ(a->getNowAni(), AniMgr::ANI_ATTACK);
    }
}

TEST_F(DuziAniTest, TheResetStepPutsTheArmourBackAndDeliversTheFirstTenthAtOnce) {
    // The dodge events lie 0.05 s in: the miss state has no reset, so nothing is sent yet.
    const auto a = actor("D0004");
    // The actor is armed with a full set first, so there are looks to lose and to put back.
    a->init(DuziAni::ARENA_STATUS_ACTIVE, record("HS11", "BS11", "LS11"));
    a->skeletonAni()->skeleton().setToSetupPose();  // something else took the looks off
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "");
    // This state does reset: armour, boost and closed eyes are right at once, without a step of
    // the clock.
    a->ani(AniMgr::ANI_DAMAGE);
    EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "s11_head_0");
    EXPECT_EQ(a->skeletonAni()->skeleton().findSlot("boost_0")->alpha(), 1);
    EXPECT_EQ(a->skeletonAni()->skeleton().findSlot("closed_eye")->alpha(), 1);
    a->ani(AniMgr::ANI_MISS);
    EXPECT_FALSE(a->missFlag());
    step(0.1);
    EXPECT_TRUE(a->missFlag());  // "miss_start" on the clock
    // The start of a dodge also reloads the attack timer to its full length.
    EXPECT_EQ(a->actT(), a->attSpeed());
    step(0.5);
    EXPECT_FALSE(a->missFlag());  // "miss_end"
}

TEST_F(DuziAniTest, AWalkInProgressIsNotRestarted) {
    const auto a = actor("D0001");
    a->init(DuziAni::ARENA_STATUS_ACTIVE, record());
    a->ani(AniMgr::ANI_WALK);
    step(0.3);
    const auto entry = a->skeletonAni()->state().getCurrent();
    a->ani(AniMgr::ANI_WALK);
    // A restart would make a new track entry with its time back at 0. The same entry, past 0.2 s,
    // shows that the walk went on.
    EXPECT_EQ(a->skeletonAni()->state().getCurrent(), entry);
    EXPECT_GT(entry->trackTime(), 0.2);
}

TEST_F(DuziAniTest, OneShotAnimationsEndAsTheCompletionTableSays) {
    // The time given outlasts each animation that returns to the idle. Death, the power shot and
    // both slides are watched for 3 s and must keep their animation and recorded name.
    struct Case {
        const char* state;
        double seconds;
        const char* after;
        const char* recorded;
    };
    for (const Case& c : {Case{AniMgr::ANI_ACT, 1.9, "duzi_idle_02", AniMgr::ANI_DEFAULT},
                          Case{AniMgr::ANI_MISS, 0.7, "duzi_idle_02", AniMgr::ANI_DEFAULT},
                          Case{AniMgr::ANI_DAMAGE, 0.4, "duzi_idle_02", AniMgr::ANI_DEFAULT},
                          Case{AniMgr::ANI_DAMAGE2, 0.8, "duzi_idle_02", AniMgr::ANI_DEFAULT},
                          Case{AniMgr::ANI_DASH_ATTACK, 1.3, "duzi_idle_02", AniMgr::ANI_DEFAULT},
                          Case{AniMgr::ANI_S_ATTACK, 2.0, "duzi_idle_02", AniMgr::ANI_DEFAULT},
                          Case{AniMgr::ANI_DIE, 3.0, "duzi_die_01", AniMgr::ANI_DIE},
                          Case{AniMgr::ANI_DUZI_POWER, 3.0, "duzi_attack_05", AniMgr::ANI_DUZI_POWER},
                          Case{AniMgr::ANI_SLIDE_IN, 3.0, "duzi_walk_02_1", AniMgr::ANI_SLIDE_IN},
                          Case{AniMgr::ANI_SLIDE_OUT, 3.0, "duzi_walk_02_2", AniMgr::ANI_SLIDE_OUT}}) {
        SCOPED_TRACE(c.state);
        const auto a = actor("D0006");
        a->init(DuziAni::ARENA_STATUS_ACTIVE, record());
        // Raised by hand so that its clearing at the end of the super attack can be seen; playing
        // the state alone is not what this test relies on.
        a->setSuperFlag(true);
        a->ani(c.state);
        step(c.seconds);
        EXPECT_EQ(current(*a), c.after);
        EXPECT_EQ(a->getNowAni(), c.recorded);
        if (std::string(c.state) == AniMgr::ANI_S_ATTACK) {
            EXPECT_FALSE(a->superFlag());
        }
        AniMgr::getInstance().removeMyDuziAll();
    }
    // Both blows end in the idle.
    for (double draw : {0.1, 0.9}) {
        const auto a = actor("D0001");
        // With no arena status the idle to return to is the first one, not the second as in the
        // table above.
        a->init(DuziAni::ARENA_STATUS_NONE, record());
        platform::Random::gameplay().script({draw});
        a->ani(AniMgr::ANI_ATTACK);
        step(1.0);
        EXPECT_EQ(current(*a), "duzi_idle_01");
        AniMgr::getInstance().removeMyDuziAll();
    }
}

using DuziAniBattleTest = BattleTestEnv;

TEST_F(DuziAniBattleTest, AfterItsDashOnlyAComputerFoeReadiesItsBombAndOnlyByChance) {
    // The bomb is readied only if the fighter is not the player's, runs automatically, draws below
    // 0.2 and has its bomb available. Each failing case breaks one or more of these; the fourth
    // breaks two, the last only the first.
    struct Case {
        bool mine, automatic;
        double draw;
        bool bombReady;
        bool readies;
    };
    for (const Case& c : {Case{false, true, 0.01, true, true}, Case{false, true, 0.2, true, false},
                          Case{false, true, 0.01, false, false}, Case{true, false, 0.01, true, false},
                          Case{true, true, 0.01, true, false}}) {
        SCOPED_TRACE(std::to_string(c.mine) + std::to_string(c.automatic) + std::to_string(c.draw));
        battle({team("D0002")}, {team("D0001")});
        ArenaMgr& state = ArenaMgr::getInstance();
        DuziAni& a = foe();
        a.setSta(1000);
        me().setSta(1000);
        // A wait of 0 leaves the bomb ready and 100 keeps it out of use for the length of the
        // test.
        state.useEnSkill(ArenaMgr::SKILL_WEAPON, c.bombReady ? 0 : 100);
        // The same enemy fighter is given each combination of flags after set-up, so nothing but
        // the flags and the draw differs between the sides.
        a.setMyFlag(c.mine);
        a.setAutoFlag(c.automatic);
        a.ani(AniMgr::ANI_DASH_ATTACK);
        platform::Random::gameplay().script({c.draw});
        // 1.3 s takes the dash to its end, where the decision falls.
        step(1.3);
        // A readied bomb starts the enemy's super pause and spends one of its three bombs.
        EXPECT_EQ(arena().enSuperWeaponFlag(), c.readies);
        EXPECT_EQ(state.getEnMissNum(), c.readies ? 2 : 3);
    }
}

// What each dinobot's skeleton asks of the battle as its blows, dash and super play out.
TEST_F(DuziAniTest, EachDinobotsSkeletonEventsReachTheBattleScreen) {
    struct Case {
        const char* code;
        const char* state;
        double seconds;
        // What the screen does for the skeleton's events other than blows, in the order they
        // came (the blows themselves land on a defender in the hit resolution's tests).
        std::vector<std::string> relays;
    };
    const std::vector<Case> cases = {
        {"D0001", AniMgr::ANI_DASH_ATTACK, 1.2, {"shake 1"}},
        {"D0002", AniMgr::ANI_DASH_ATTACK, 1.2, {"showGroundEff wheelMark", "shake 1"}},
        {"D0003", AniMgr::ANI_DASH_ATTACK, 1.2, {}},
        {"D0004", AniMgr::ANI_DASH_ATTACK, 1.2, {"showGroundEff wheelMark", "shake 1"}},
        {"D0005", AniMgr::ANI_DASH_ATTACK, 1.2, {}},
        {"D0006", AniMgr::ANI_DASH_ATTACK, 1.2, {"shake 1"}},
        {"D0007", AniMgr::ANI_DASH_ATTACK, 1.2, {}},
        {"D0008", AniMgr::ANI_DASH_ATTACK, 1.2, {"shake 1"}},
        {"D0001", AniMgr::ANI_S_ATTACK, 2.0, {"shake 2", "hideBgMk"}},
        {"D0002", AniMgr::ANI_S_ATTACK, 2.0, {"shake 2", "hideBgMk"}},
        {"D0003", AniMgr::ANI_S_ATTACK, 2.0, {"shake 2", "hideBgMk"}},
        {"D0004", AniMgr::ANI_S_ATTACK, 2.0, {"shake 2", "hideBgMk"}},
        {"D0005", AniMgr::ANI_S_ATTACK, 2.0, {"fireDuziWeapon mine super", "shake 2", "hideBgMk"}},
        {"D0006", AniMgr::ANI_S_ATTACK, 2.0, {"shake 2", "hideBgMk"}},
        {"D0007", AniMgr::ANI_S_ATTACK, 2.0, {"shake 2", "hideBgMk"}},
        {"D0008", AniMgr::ANI_S_ATTACK, 2.0, {"fireDuziWeapon mine super", "shake 2", "hideBgMk"}},
    };
    // The screen drawn, so its camera, ground marks, weapon layers and dark mask take the events.
    arena().initialize();
    // The screen needs time after initialize() before its parts are drawn; the events below act on
    // those parts.
    step(1.0);
    ASSERT_TRUE(arena().isDrawn());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.state);
        const auto a = actor(c.code);
        ASSERT_TRUE(a);
        a->setArena(&arena());
        a->init(DuziAni::ARENA_STATUS_ACTIVE, record());
        a->setMyFlag(true);
        // The weapon layer holds the effects of the actor's code, as at a battle's set-up.
        arena().myWeaEffSp()->init(*a);
        // An Ankylosaurus in the battle gives the ground its ring of wheel marks.
        arena().groundSp()->init(a, AniMgr::getInstance().getEnDuzi("D0004"));
        // Put back to full before every case, because the super attacks fade it and the check at
        // the end looks for any drop.
        arena().bgMk()->setAlpha(InArena::BG_MK_ALPHA);
        const int marks = arena().groundSp()->wheelMarkIdx();
        std::vector<std::string> relays;
        a->ani(c.state);
        // The half guards against a product just under a whole number: 1.2 x 60 must give 72
        // frames and not 71.
        for (int f = 0; f < static_cast<int>(c.seconds * 60 + 0.5); ++f) {
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            // The index is compared with the one from before the dash and stays different
            // afterwards, so the empty list is what keeps the mark to a single entry. It can
            // therefore only be the first of a case.
            if (arena().groundSp()->wheelMarkIdx() != marks && relays.empty())
                relays.push_back("showGroundEff wheelMark");
            // The kind stays set until it is read here and put back to 0, so one shake gives one
            // entry and a later one can be told apart.
            if (const int kind = arena().shakeobjSp()->shakeKind()) {
                relays.push_back("shake " + std::to_string(kind));
                arena().shakeobjSp()->shake(0);
            }
            // Clearing the effect after noting it keeps one shot from being listed again on the
            // next frame.
            if (const std::string fired = BattleTestEnv::firedWeapon(*arena().myWeaEffSp()); !fired.empty()) {
                relays.push_back("fireDuziWeapon mine " + fired);
                arena().myWeaEffSp()->destroyEff();
            }
        }
        // The mask fades out from the moment the screen is asked to hide it.
        if (arena().bgMk()->alpha() < InArena::BG_MK_ALPHA) relays.push_back("hideBgMk");
        // The fade is looked for only after the last frame, so it stands at the end of a list
        // whenever it happened.
        EXPECT_EQ(relays, c.relays);
        AniMgr::getInstance().removeMyDuziAll();
    }
}

TEST_F(DuziAniTest, NormalBlowsReachTheBattleOnlyWhileOneIsBound) {
    InArena& battle = arena();
    const auto a = actor("D0001");
    // The test keeps the layer alive; the actor only holds its address.
    auto effects = std::make_shared<ArenaDuziEffSp>(battle);
    a->setDuziEffSp(effects.get());
    a->init(DuziAni::ARENA_STATUS_NONE, record());
    // Frame by frame, every strike flash the layer starts.
    std::vector<std::string> flashes;
    auto watch = [&effects, &flashes](double seconds) {
        std::string was = effects->attackAni()->state().currentAnimationName();
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            platform::Juggler::defaultJuggler().advanceTime(FRAME);
            const std::string now = effects->attackAni()->state().currentAnimationName();
            // A flash counts when the name changes to something other than "none". The same flash
            // twice in a row is seen as two only if another name came between.
            if (now != was && now != "none") flashes.push_back(now);
            was = now;
        }
    };
    // A draw of 0.9 gives the second blow, whose flash is play_02.
    platform::Random::gameplay().script({0.9});
    a->ani(AniMgr::ANI_ATTACK);  // the ranking popup's pose: no battle screen bound
    watch(1.0);
    EXPECT_EQ(flashes, (std::vector<std::string>{"play_02"}));
    a->setArena(&battle);
    // The flash belongs to the effect layer, so it plays with a battle bound just as it did
    // without. The list is not cleared, which is why the first play_02 heads the final
    // expectation.
    for (double draw : {0.1, 0.9}) {
        platform::Random::gameplay().script({draw});
        a->ani(AniMgr::ANI_ATTACK);
        watch(1.0);
    }
    // The blows these poses deal in a battle are the hit resolution's tests.
    EXPECT_EQ(flashes, (std::vector<std::string>{"play_02", "play_01", "play_02"}));
}

TEST_F(DuziAniTest, DashEventsSetTheDashSpeedByCode) {
    for (const char* code : {"D0001", "D0002", "D0004", "D0005", "D0006", "D0007", "D0008"}) {
        SCOPED_TRACE(code);
        const auto a = actor(code);
        a->init(DuziAni::ARENA_STATUS_ACTIVE, record("HA11", "BA11", "LA11"));
        // The multiplier slows both the animation and the travel: one second of clock is 0.2 s of
        // the dash, and the expected speed is a fifth of the fighter's own.
        a->setSpeedMul(0.2);
        a->ani(AniMgr::ANI_DASH_ATTACK);
        step(1.0);  // 0.2 s of a slowed dash
        const std::string c = code;
        // For these two codes no dash speed is set at this point, so 0 is expected.
        const bool moves = c != "D0001" && c != "D0002";
        EXPECT_NEAR(a->duziDashSpeed(), moves ? a->dashSpeed() * 0.2 : 0, 1e-9);
        if (c == "D0004") {
            EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "");  // the roll sheds the looks
        }
        // Another 6 s of clock are 1.2 s of animation, 1.4 s in all, which is past the end of the
        // dash.
        step(6.0);  // the slow dash ends
        if (c == "D0004" || c == "D0007") {
            EXPECT_EQ(a->duziDashSpeed(), 0);
        }
        // Whatever the dash did to the looks, the armour is back once it is over.
        EXPECT_EQ(attachmentOf(*a, "armor_head_0"), "a11_head_0");
        AniMgr::getInstance().removeMyDuziAll();
    }
}

TEST_F(DuziAniTest, TheSuperPauseHidesOnlyTheDinobotSkeleton) {
    const auto a = actor("D0005");
    a->init(DuziAni::ARENA_STATUS_ACTIVE, record());
    // The extras start hidden, so one is shown by hand to see that the pause leaves it alone.
    a->botExAni1()->setVisible(true);
    a->ani(AniMgr::ANI_S_ATTACK);
    step(0.5);
    EXPECT_FALSE(a->skeletonAni()->visible());
    EXPECT_TRUE(a->botExAni1()->visible());
    EXPECT_TRUE(a->visible());
    // At 1.7 s in all the super is still running, so it is not the return to the idle that shows
    // the skeleton again.
    step(1.2);
    EXPECT_TRUE(a->skeletonAni()->visible());
}

TEST_F(DuziAniTest, TheMosasaursExtrasStandBehindAndInFrontAndFollowFacingAndSpeed) {
    const auto a = actor("D0005");
    ASSERT_TRUE(a->botExAni1());
    ASSERT_TRUE(a->botExAni2());
    ASSERT_TRUE(a->topExAni1());
    // Children are drawn in index order: the two at 0 and 1 lie behind the skeleton and the one at
    // 3 covers it.
    EXPECT_EQ(a->getChildAt(0), a->botExAni1().get());
    EXPECT_EQ(a->getChildAt(1), a->botExAni2().get());
    EXPECT_EQ(a->getChildAt(2), a->skeletonAni().get());
    EXPECT_EQ(a->getChildAt(3), a->topExAni1().get());
    for (const auto& extra : {a->botExAni1(), a->botExAni2(), a->topExAni1()}) {
        EXPECT_FALSE(extra->visible());
        EXPECT_FALSE(extra->renderMeshes());
        EXPECT_EQ(extra->skeleton().dataPtr()->findAnimation("play_01") != nullptr, true);
    }
    a->setDir(-1);
    a->setNscale(0.8);
    a->init(DuziAni::ARENA_STATUS_ACTIVE, record());
    for (const auto& extra : {a->botExAni1(), a->botExAni2(), a->topExAni1()}) {
        // The extras take 0.75 of the fighter's scale: 0.8 becomes 0.6. Facing left mirrors the
        // width only.
        EXPECT_DOUBLE_EQ(extra->scaleX(), -0.6);
        EXPECT_DOUBLE_EQ(extra->scaleY(), 0.6);
    }
    // An extra has to play something before its track time can show whether the clock reaches it.
    a->topExAni1()->state().setAnimationByName(0, "play_01", true);
    a->setSpeedMul(0.2);
    EXPECT_DOUBLE_EQ(a->topExAni1()->timeScale(), 0.2);
    a->pauseGame();
    step(0.5);
    EXPECT_DOUBLE_EQ(a->topExAni1()->state().getCurrent()->trackTime(), 0);
    a->continueGame();
    step(0.5);
    // Going on restores the slowed speed and not the full one: 0.5 s x 0.2 = 0.1 s.
    EXPECT_NEAR(a->topExAni1()->state().getCurrent()->trackTime(), 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(a->skeletonAni()->timeScale(), 0.2);
}

TEST_F(DuziAniTest, ArmingTwiceAddsOneClockEntryAndOneHandlerEach) {
    const auto a = actor("D0001");
    step(1.0);
    EXPECT_EQ(a->skeletonAni()->state().getCurrent(), nullptr);  // not armed: nothing plays
    const auto first = record("HA11");
    a->init(DuziAni::ARENA_STATUS_NONE, first);
    a->init(DuziAni::ARENA_STATUS_ACTIVE);
    EXPECT_EQ(a->duziData(), first);  // no record keeps the one bound
    EXPECT_TRUE(platform::Juggler::defaultJuggler().contains(a->skeletonAni().get()));
    // A second handler would deliver every event twice, and with it every blow or shake.
    EXPECT_EQ(a->skeletonAni()->state().onEvent.size(), 1u);
    EXPECT_EQ(a->skeletonAni()->state().onComplete.size(), 1u);
    a->makeAlert();
    a->makeAlert();
    EXPECT_TRUE(a->alertMark()->hasPicture());
    EXPECT_EQ(a->alertMark()->numChildren(), 1);
    // Takes back what arming set up: the clock entry, the event handlers and the alert picture.
    a->destroyEvent();
    EXPECT_FALSE(a->alertMark()->hasPicture());
    EXPECT_FALSE(platform::Juggler::defaultJuggler().contains(a->skeletonAni().get()));
    EXPECT_TRUE(a->skeletonAni()->state().onEvent.empty());
    a->destroyEvent();  // not armed: nothing
    // A fighter can be armed again after that, and without arguments it starts with no arena
    // status.
    a->init();
    EXPECT_TRUE(a->initFlag());
    EXPECT_EQ(a->arenaStatus(), DuziAni::ARENA_STATUS_NONE);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(DuziAniTest, SettingAStatusAppliesItsVisibility) {
    struct Case {
        int status;
        // Expected visibility when the fighter was shown or hidden before. Two equal values mean
        // the status decides; true and false mean it leaves the visibility as it was.
        bool fromShown, fromHidden;
    };
    for (const Case& c :
         {Case{DuziAni::ARENA_STATUS_NONE, true, true}, Case{DuziAni::ARENA_STATUS_ACTIVE, true, true},
          Case{DuziAni::ARENA_STATUS_DEACTIVE, false, false},
          Case{DuziAni::ARENA_STATUS_CHANGE_READY, true, false},
          Case{DuziAni::ARENA_STATUS_CHANGE_OUT, true, false},
          Case{DuziAni::ARENA_STATUS_CHANGE_IN, true, true}, Case{DuziAni::ARENA_STATUS_DIE, true, false}}) {
        SCOPED_TRACE(c.status);
        const auto a = actor("D0003");
        a->setVisible(true);
        a->setArenaStatus(c.status);
        EXPECT_EQ(a->visible(), c.fromShown);
        EXPECT_EQ(a->arenaStatus(), c.status);
        a->setVisible(false);
        // The status is already the current one here, and setting it again must still apply its
        // visibility.
        a->setArenaStatus(c.status);
        EXPECT_EQ(a->visible(), c.fromHidden);
    }
}

TEST_F(DuziAniTest, FacingTurnsTheSignedTuningOnceAndTheScaleFollowsTheCode) {
    const auto a = actor("D0003");  // signed values of every kind, an ice shot and a backward dash
    EXPECT_EQ(a->duziDashDist(), -180);
    EXPECT_EQ(a->shotTx(), 140);
    EXPECT_EQ(a->shotTy(), -150);
    EXPECT_EQ(a->alertMark()->x(), 70);
    EXPECT_EQ(a->alertMark()->y(), -230);
    EXPECT_FALSE(a->alertMark()->visible());
    a->setDir(-1);
    EXPECT_EQ(a->shotTx(), 140);  // nothing until the scale is set
    a->setNscale(0.75);
    // The second call with the same facing must not turn the signs again, or the dash distance
    // would be back at -180. Only the scale may change.
    a->setNscale(0.8);
    EXPECT_EQ(a->duziDashDist(), 180);
    EXPECT_EQ(a->shotTx(), -140);
    // Facing is horizontal, so the vertical offset keeps its sign.
    EXPECT_EQ(a->shotTy(), -150);
    EXPECT_EQ(a->alertMark()->x(), -70);
    EXPECT_DOUBLE_EQ(a->skeletonAni()->scaleX(), -0.8);
    EXPECT_DOUBLE_EQ(a->skeletonAni()->scaleY(), 0.8);
    EXPECT_DOUBLE_EQ(a->moveSpeed(), -3);
    EXPECT_DOUBLE_EQ(a->attQd()->scaleX(), -1);
    EXPECT_DOUBLE_EQ(a->spAttQd()->scaleX(), -1);
    // The body box lies evenly around the feet and needs no mirroring, unlike the two attack
    // boxes.
    EXPECT_DOUBLE_EQ(a->hitQd()->scaleX(), 1);
    a->setDir(1);
    a->setNscale(1);
    EXPECT_EQ(a->duziDashDist(), -180);
    EXPECT_EQ(a->shotTx(), 140);
    EXPECT_DOUBLE_EQ(a->moveSpeed(), 3);

    struct Case {
        const char* code;
        double oriscale;
        int dashDist1, dashDist2, spPushDist, spAttDist;
    };
    for (const Case& c : {Case{"D0001", 1, 150, 150, 50, 200}, Case{"D0002", 0.9, 60, 120, 200, 300},
                          Case{"D0006", 1.22, 70, 70, 30, 400}, Case{"D0007", 1.3, 60, 225, 50, 400},
                          Case{"D0008", 0.95, 120, 225, 50, 400}}) {
        SCOPED_TRACE(c.code);
        const auto f = AniMgr::getInstance().getEnDuzi(c.code);
        f->setDir(-1);
        f->setNscale(0.9);
        // The code's own scale multiplies the one that was set: for D0006 that is 0.9 x 1.22 =
        // 1.098, negative in width because it faces left.
        EXPECT_DOUBLE_EQ(f->skeletonAni()->scaleX(), -0.9 * c.oriscale);
        EXPECT_DOUBLE_EQ(f->skeletonAni()->scaleY(), 0.9 * c.oriscale);
        // Distances take the sign of the facing but not the scale: 150 becomes -150, not -135.
        EXPECT_EQ(f->dashDist1(), -c.dashDist1);
        EXPECT_EQ(f->dashDist2(), -c.dashDist2);
        EXPECT_EQ(f->spPushDist(), -c.spPushDist);
        EXPECT_DOUBLE_EQ(f->spAttQd()->width(), c.spAttDist);
        EXPECT_DOUBLE_EQ(f->hitQd()->width(), 200);
    }
}

TEST_F(DuziAniTest, TheBoxesStandOnTheFeetAndReachForward) {
    const auto a = actor("D0003");
    // Measured in the actor's own space, so its place on a stage does not matter.
    auto boundsIn = [&a](const std::shared_ptr<platform::Quad>& q) { return q->getBounds(a.get()); };
    const auto hit = boundsIn(a->hitQd());
    // The box is 200 wide and centred on the feet, and y grows downwards, so it spans -100 to 100
    // across and rises 140 from the ground.
    EXPECT_DOUBLE_EQ(hit.x, -100);
    EXPECT_DOUBLE_EQ(hit.y, -140);
    EXPECT_DOUBLE_EQ(hit.width, 200);
    EXPECT_DOUBLE_EQ(hit.height, 140);
    const auto reach = boundsIn(a->attMoveQd());
    EXPECT_DOUBLE_EQ(reach.x, 0);
    EXPECT_DOUBLE_EQ(reach.width, 300);
    EXPECT_DOUBLE_EQ(reach.height, 150);
    a->setDir(-1);
    a->setNscale(2);
    const auto back = boundsIn(a->attQd());
    // Turned left, the box runs from -170 to the feet at 0. The scale of 2 leaves its width at
    // 170, since only the skeleton is scaled.
    EXPECT_DOUBLE_EQ(back.x, -170);
    EXPECT_DOUBLE_EQ(back.width, 170);
    EXPECT_DOUBLE_EQ(a->hitQd()->alpha(), 0);
}

TEST_F(DuziAniTest, TintShadowAndTheStageInRoarOfTheBaseScreen) {
    Game& root = makeGame();
    // Both screen changes have to be completed in this order for the game screen to be the current
    // one.
    completeChange("introToSelect");
    completeChange("selectToGame");
    const auto a = actor("D0001");
    a->active(false);
    EXPECT_DOUBLE_EQ(a->skeletonAni()->skeleton().r(), 0.5);
    a->setBrightnese(1);
    EXPECT_DOUBLE_EQ(a->skeletonAni()->skeleton().g(), 1);
    a->visibleShadow(false);
    EXPECT_EQ(a->skeletonAni()->skeleton().findSlot("shadow")->alpha(), 0);
    a->visibleShadow(true);
    EXPECT_EQ(a->skeletonAni()->skeleton().findSlot("shadow")->alpha(), 1);

    InGame& base = *root.inGame();
    ASSERT_EQ(root.getNowScreen(), "Game");
    base.addChild(a);
    a->setPosition(120, 300);
    const auto pos = a->getGlobalPos();
    // The parent's own conversion of the same point is the reference, so the check holds at any
    // stage scale.
    EXPECT_DOUBLE_EQ(pos.x, base.localToGlobal({120, 300}).x);
    a->init(DuziAni::ARENA_STATUS_NONE, record());
    // The base screen's entrance bound the actor; unbound, its event reaches no screen.
    a->setGame(nullptr);
    a->ani(AniMgr::ANI_ACT);
    step(1.0);
    EXPECT_FALSE(base.interfaceShown());
    a->setGame(&base);
    // The act is played anew because its first run passed its event with no screen bound.
    a->ani(AniMgr::ANI_ACT);
    step(1.3);
    EXPECT_TRUE(base.interfaceShown());
    EXPECT_EQ(base.getNowInter(), InGame::INTER_MAIN);
    // Showing the interface does not open it to input at once; that follows within the next 40
    // frames.
    EXPECT_FALSE(base.inputArmed());
    frame(40);
    EXPECT_TRUE(base.inputArmed());
    a->removeFromParent();
}

}  // namespace
