// The battle's frame loop on the real screen: the pause's acceptance, what a pause freezes and
// resumes, the camera follow at its smallest step, and the partner's entry in frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "ui/ArenaPauseInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "ui/LifeBar.hpp"

namespace {

class InArenaFrameTest : public BattleTestEnv {
  public:
    using BattleTestEnv::arena;
    using BattleTestEnv::battle;
    using BattleTestEnv::battleFrame;
    using BattleTestEnv::foe;
    using BattleTestEnv::me;

    // An arena battle, the fighters in reach, both gauges at level 1.
    void arenaBattle() {
        battle({team("D0001"), team("D0002")}, {team("D0003", 100, 0, 2000), team("D0004")}, 240);
        for (int i = 0; i < 12; ++i) {
            ArenaMgr::getInstance().incDuziPower(true, 1);
            ArenaMgr::getInstance().incDuziPower(false, 1);
        }
    }
    // The enemy's dinopower shot, past its super pause: it plays.
    void enemyShotPlays() {
        ASSERT_TRUE(arena().enUseDuziPower());
        battleFrame(static_cast<int>(InArena::SUPER_PAUSE_T));
        ASSERT_TRUE(arena().enUsedDuziPowerFlag());
    }
    // Puts the player's fighter this many screen pixels right of where the camera keeps it.
    void offsetFromCamera(double px) {
        const platform::Point want = arena().localToGlobal({InArena::DUZI_OX() + px, 0});
        me().setX(me().parent()->globalToLocal(want).x);
    }
};

// Refused before the fight, after it, while a fighter is replaced, during either super pause and
// while a dinopower shot is readied or the player's plays; accepted while the enemy's plays.
TEST_F(InArenaFrameTest, ThePauseIsAcceptedOnlyInTheCalmOfTheFight) {
    struct Case {
        const char* when;
        std::function<void(InArenaFrameTest&)> stage;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"fighting", [](InArenaFrameTest&) {}, true},
        {"ready",
         [](InArenaFrameTest& t) {
             t.battle({team("D0001"), team("D0002")}, {team("D0003"), team("D0004")}, 240, false);
         },
         false},
        {"knocked out, partner to come",
         [](InArenaFrameTest& t) {
             t.foe().setSta(1);
             t.foe().damageAttack("CR", 5, nlohmann::json::array(), 0);
         },
         false},
        {"decided",
         [](InArenaFrameTest& t) {
             t.arena().vEnDuzi()[1]->setSta(0);
             t.foe().setSta(1);
             t.foe().damageAttack("CR", 5, nlohmann::json::array(), 0);
         },
         false},
        {"player's super pause", [](InArenaFrameTest& t) { t.arena().showSuperEffect(true); }, false},
        {"enemy's super pause", [](InArenaFrameTest& t) { t.arena().showSuperEffect(false); }, false},
        {"player's shot readied", [](InArenaFrameTest& t) { t.arena().useDuziPower(); }, false},
        {"player's shot plays",
         [](InArenaFrameTest& t) {
             t.arena().useDuziPower();
             t.battleFrame(static_cast<int>(InArena::SUPER_PAUSE_T));
         },
         false},
        {"enemy's shot readied", [](InArenaFrameTest& t) { t.arena().enUseDuziPower(); }, false},
        {"enemy's shot plays", [](InArenaFrameTest& t) { t.enemyShotPlays(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        arenaBattle();
        c.stage(*this);
        EXPECT_EQ(arena().pauseGame(), c.accepted);
        EXPECT_EQ(arena().pauseFlag(), c.accepted);
        EXPECT_EQ(arena().pauseInter()->visible(), c.accepted);
        if (c.accepted) {
            arena().continueGame();
            EXPECT_FALSE(arena().pauseInter()->visible());
        }
    }
}

// While paused the loop does nothing; Continue lets everything run at its own speed.
TEST_F(InArenaFrameTest, APauseFreezesTheFightAndContinueResumesIt) {
    arenaBattle();
    ASSERT_TRUE(arena().pauseGame());
    EXPECT_EQ(me().skeletonAni()->timeScale(), 0);
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    EXPECT_EQ(arena().myWeaEffSp()->speedMul(), 0);
    const double myX = me().x();
    ArenaMgr::getInstance().useMySkill(ArenaMgr::SKILL_DASH, 10);
    frames(30);
    EXPECT_EQ(me().x(), myX);
    EXPECT_EQ(ArenaMgr::getInstance().vMyDuziT()[ArenaMgr::SKILL_DASH], 10);
    arena().continueGame();
    EXPECT_EQ(me().skeletonAni()->timeScale(), 1);
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 1);
    EXPECT_EQ(arena().myWeaEffSp()->speedMul(), 1);
    frames();
    EXPECT_EQ(ArenaMgr::getInstance().vMyDuziT()[ArenaMgr::SKILL_DASH], 9);
}

// A fighter frozen by ice stays frozen through the player's pause, its resume and a change of
// the battle's speed; the thaw lets it run again.
TEST_F(InArenaFrameTest, AFrozenFighterStaysFrozenThroughAPause) {
    arenaBattle();
    ASSERT_TRUE(effect(foe(), list("ice")));
    ASSERT_TRUE(foe().iceFlag());
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    ASSERT_TRUE(arena().pauseGame());
    arena().continueGame();
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    EXPECT_EQ(me().skeletonAni()->timeScale(), 1);
    arena().setSpeedMul(InArena::DIE_SPEED_MUL);
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    arena().setSpeedMul(1);
    // A hit thaws it.
    ASSERT_TRUE(effect(foe(), list("hit")));
    EXPECT_FALSE(foe().iceFlag());
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 1);
}

// A pause taken while the enemy's dinopower shot plays resumes only the shooter: the player's
// fighter stays frozen until the shot ends.
TEST_F(InArenaFrameTest, APauseDuringTheEnemysShotKeepsThePlayerFrozenUntilItEnds) {
    arenaBattle();
    enemyShotPlays();
    EXPECT_EQ(me().skeletonAni()->timeScale(), 0);
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 1);
    ASSERT_TRUE(arena().pauseGame());
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 0);
    arena().continueGame();
    EXPECT_EQ(me().skeletonAni()->timeScale(), 0);
    EXPECT_EQ(foe().skeletonAni()->timeScale(), 1);
    EXPECT_EQ(arena().myWeaEffSp()->speedMul(), 0);
    EXPECT_EQ(arena().enWeaEffSp()->speedMul(), 1);
    const double myX = me().x();
    battleFrame(20);
    EXPECT_EQ(me().x(), myX);
    arena().enOffDuziPower();
    EXPECT_EQ(me().skeletonAni()->timeScale(), 1);
    EXPECT_EQ(arena().myWeaEffSp()->speedMul(), 1);
}

// The camera closes 5 % of the gap a frame and skips steps under a pixel: at speed 1 a fighter
// 19 px off stays where it is on the screen, one 20 px off moves the world by 1.
TEST_F(InArenaFrameTest, TheCameraFollowsOnlyGapsOfTwentyPixelsOrMore) {
    struct Case {
        double px;
        double moved;
    };
    for (const Case& c : {Case{19, 0}, Case{-19, 0}, Case{20, -1}, Case{-20, 1}, Case{100, -5}}) {
        SCOPED_TRACE(c.px);
        battle({team("D0001")}, {team("D0002")}, 400);
        offsetFromCamera(c.px);
        const double worldX = arena().objSp()->x();
        const double maskX = arena().bgMk()->x();
        arena().moveBg();
        EXPECT_NEAR(arena().objSp()->x() - worldX, c.moved, 0.001);
        // The mask stays put on the screen.
        EXPECT_NEAR(arena().bgMk()->x() - maskX, -c.moved, 0.001);
    }
    // In the slow motion a gap gives a fifth of the step: 50 px is under a pixel.
    battle({team("D0001")}, {team("D0002")}, 400);
    arena().setSpeedMul(InArena::DIE_SPEED_MUL);
    offsetFromCamera(50);
    const double worldX = arena().objSp()->x();
    arena().moveBg();
    EXPECT_EQ(arena().objSp()->x(), worldX);
}

// The loop's phases: a super pause counts 35 frames while nothing else runs but the zoom.
TEST_F(InArenaFrameTest, ASuperPauseStopsEverythingButTheZoomFor35Frames) {
    arenaBattle();
    ArenaMgr& state = ArenaMgr::getInstance();
    state.useMySkill(ArenaMgr::SKILL_DASH, 50);
    arena().incCombo(false);
    arena().incCombo(false);
    const double comboFade = arena().myComboObj().an();
    arena().setZoom(ShakeAllSp::MAX_ZOOM);
    const double zoom = arena().shakeobjSp()->scaleX();
    arena().showSuperEffect(true);
    EXPECT_EQ(arena().mySpCharImg()->currentFrame(), 0);
    frames(34);
    EXPECT_GT(arena().mySuperPauseT(), 0);
    EXPECT_EQ(state.vMyDuziT()[ArenaMgr::SKILL_DASH], 50);
    EXPECT_EQ(arena().myComboObj().an(), comboFade);
    EXPECT_GT(arena().shakeobjSp()->scaleX(), zoom);
    EXPECT_EQ(arena().mySpCharImg()->x(), 0);
    frames();
    EXPECT_EQ(arena().mySuperPauseT(), 0);
    EXPECT_EQ(me().skeletonAni()->timeScale(), 1);
    frames();
    EXPECT_EQ(state.vMyDuziT()[ArenaMgr::SKILL_DASH], 49);
}

// An arena knock-out with a partner to come: frozen 0.5 s, slow until 1.5 s, then the partner
// slides in and the fight goes on; the top bar shows the partner's bar.
TEST_F(InArenaFrameTest, APartnerComesInOnItsTimeline) {
    arenaBattle();
    DuziAni* partner = arena().vMyDuzi()[1].get();
    me().setSta(1);
    ASSERT_TRUE(me().damageAttack("CR", 5, nlohmann::json::array(), 0));
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_DIE_CHANGE);
    int slow = -1, back = -1;
    for (int f = 1; f <= 100 && back < 0; ++f) {
        frames();
        if (slow < 0 && arena().speedMul() == InArena::DIE_SPEED_MUL) slow = f;
        if (back < 0 && arena().playStatus() == InArena::PLAY_BATTLE) back = f;
    }
    EXPECT_EQ(slow, 30);
    EXPECT_EQ(back, 90);
    EXPECT_EQ(arena().speedMul(), 1);
    EXPECT_EQ(arena().getMyDuzi(), partner);
    EXPECT_EQ(arena().objSp()->myDuzi().get(), partner);
    // The top bar swaps to the partner's bar once its slide is over.
    EXPECT_TRUE(framesUntil([this] { return arena().topInter()->myLifeB()->active(); }, 60));
    EXPECT_FALSE(arena().topInter()->myLifeA()->active());
    EXPECT_EQ(partner->arenaStatus(), DuziAni::ARENA_STATUS_CHANGE_IN);
}

}  // namespace

namespace {

// The battle screen mid-fight, drawn headless: the stage behind, both fighters trading blows
// under the zoomed camera, a super portrait sliding in.
TEST_F(InArenaFrameTest, SnapshotMidFight) {
    battle({team("D0001")}, {team("D0002")}, 260);
    frames(45);
    ASSERT_EQ(arena().playStatus(), InArena::PLAY_BATTLE);
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "battle_mid_fight.png"));
    arena().showSuperEffect(true);
    frames(8);
    stage().draw();
    ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() / "battle_super_pause.png"));
}

}  // namespace
