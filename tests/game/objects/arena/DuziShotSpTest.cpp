#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/objects/arena/BattleEffectsTestEnv.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/DuziBullet.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "platform/animation/Tween.hpp"

namespace {

class DuziShotSpTest : public BattleEffectsTestEnv {
  protected:
    /// The side's projectile layer, its pools built for the side's fighters.
    std::shared_ptr<DuziShotSp> shots(bool mine) {
        auto layer = lay<DuziShotSp>(mine);
        const auto& side = mine ? arena().vMyDuzi() : arena().vEnDuzi();
        layer->init(*side[0], side.size() > 1 ? side[1].get() : nullptr);
        return layer;
    }

    /// Steps the layer until the shot in flight goes home; the step it went home on, or 0.
    static int flyHome(DuziShotSp& layer, int limit = 200) {
        for (int step = 1; step <= limit; ++step) {
            layer.enterHandler();
            if (layer.vMoveBullet().empty()) return step;
        }
        return 0;
    }
};

// Each side's shot, frame by frame: where it starts, when it is armed, where it is on the step
// it hits (or, untested, leaves the screen), and what the hit did.
TEST_F(DuziShotSpTest, EachShotsPathAndHitFrameByFrame) {
    struct Case {
        bool mine;
        double gap;
        const char* defender;  // "hit", "dodging", "no HP"
        double startX;
        int homeStep;  // 0: on the step its stage x passes an edge, through the camera
        double homeX;
        bool hit;
    };
    for (const Case& c : {
             // Flying right from the muzzle 140 px in front of the shooter at 0; the defender's
             // body starts 100 px before it.
             Case{true, 400, "hit", 140, 11, 272, true},
             // Launched into the defender's face: untested for three steps, hit on the fourth.
             Case{true, 150, "hit", 140, 4, 188, true},
             // A dodge disarms the shot; it flies on until its stage x passes 1000.
             Case{true, 400, "dodging", 140, 0, 0, false},
             // The enemy's shot flies left from 140 px before the enemy.
             Case{false, 400, "hit", 260, 11, 128, true},
             // A defender without HP is never tested; the shot leaves past -200.
             Case{false, 400, "no HP", 260, 0, 0, false},
         }) {
        SCOPED_TRACE(std::string(c.mine ? "mine " : "enemy ") + c.defender + " " + std::to_string(c.gap));
        battle({team(c.mine ? "D0003" : "D0001", 100, 0, 1000)},
               {team(c.mine ? "D0001" : "D0003", 100, 0, 1000)}, c.gap);
        const auto layer = shots(c.mine);
        DuziAni& shooter = c.mine ? me() : foe();
        DuziAni& defender = c.mine ? foe() : me();
        if (std::string(c.defender) == "no HP") defender.setSta(0);
        if (std::string(c.defender) == "dodging") {
            defender.ani(AniMgr::ANI_MISS);
            clockFrame(6);
            ASSERT_TRUE(defender.missFlag());
        }
        const int sta = defender.sta();
        layer->fire(shooter);
        ASSERT_EQ(layer->vMoveBullet().size(), 1u);
        const DuziBulletPtr shot = layer->vMoveBullet().front();
        EXPECT_DOUBLE_EQ(shot->x(), c.startX);
        EXPECT_DOUBLE_EQ(shot->y(), -150);
        EXPECT_TRUE(shot->visible());
        EXPECT_TRUE(shot->trail()->isEmitting());
        EXPECT_EQ(shot->attArr().charge, 1);
        const int amount = shot->attArr().amount;
        const double step = c.mine ? 12 : -12;
        int homeStep = c.homeStep;
        double homeX = c.homeX;
        for (int n = 1; !homeStep && n <= 200; ++n) {
            const double stageX = onScreen(c.startX + step * n, -150).x;
            if (stageX > DuziShotSp::SCREEN_RIGHT || stageX < DuziShotSp::SCREEN_LEFT) {
                homeStep = n;
                homeX = c.startX + step * n;
            }
        }
        ASSERT_GT(homeStep, 0);
        int home = 0;
        for (int n = 1; n <= 200 && !home; ++n) {
            layer->enterHandler();
            if (n < DuziBullet::ARM_STEPS) {
                EXPECT_FALSE(shot->chkFlag()) << n;
            }
            if (layer->vMoveBullet().empty()) {
                home = n;
            } else {
                EXPECT_DOUBLE_EQ(shot->x(), c.startX + step * n) << n;
                EXPECT_DOUBLE_EQ(shot->trail()->emitterX(), shot->x()) << n;
                EXPECT_DOUBLE_EQ(shot->trail()->emitterY(), -150) << n;
            }
        }
        EXPECT_EQ(home, homeStep);
        EXPECT_DOUBLE_EQ(shot->x(), homeX);
        // Home: hidden, its trail stopped, back at the end of its pool.
        EXPECT_FALSE(shot->visible());
        EXPECT_FALSE(shot->trail()->isEmitting());
        EXPECT_EQ(layer->vBullet0().back(), shot);
        EXPECT_EQ(layer->vBullet0().size(), 2u);
        EXPECT_EQ(defender.sta(), c.hit ? sta - amount : sta);
        const ArenaDuziEffSp& fx = *(c.mine ? arena().enDuziEffSp() : arena().myDuziEffSp());
        EXPECT_EQ(fx.iceShotEff()->visible(), c.hit);
        if (std::string(c.defender) == "dodging") {
            EXPECT_FALSE(shot->chkFlag());
        }
    }
}

TEST_F(DuziShotSpTest, AtMostTwoShotsOfOneDinobotFly) {
    battle({team("D0003")}, {team("D0001", 100, 0)}, 400);
    const auto layer = shots(true);
    EXPECT_EQ(layer->vBulletType()[0], "D0003");
    EXPECT_FALSE(layer->hasPartnerPool());
    layer->fire(me());
    layer->enterHandler();
    layer->fire(me());
    layer->fire(me());  // both shots are out: lost
    ASSERT_EQ(layer->vMoveBullet().size(), 2u);
    EXPECT_TRUE(layer->vBullet0().empty());
    EXPECT_DOUBLE_EQ(layer->vMoveBullet()[0]->x(), 152);
    EXPECT_DOUBLE_EQ(layer->vMoveBullet()[1]->x(), 140);
    // Steps keep launch order; both arrive.
    layer->enterHandler();
    EXPECT_DOUBLE_EQ(layer->vMoveBullet()[0]->x(), 164);
    const int sta = foe().sta();
    const int dealt = layer->vMoveBullet()[0]->attArr().amount + layer->vMoveBullet()[1]->attArr().amount;
    // Each hits on its 11th step, when its box reaches the defender's body at 300.
    EXPECT_EQ(flyHome(*layer), 10);
    EXPECT_EQ(layer->vBullet0().size(), 2u);
    EXPECT_EQ(foe().sta(), sta - dealt);
}

TEST_F(DuziShotSpTest, SixteenShotsReuseTheSameTwo) {
    battle({team("D0003")}, {team("D0001", 100, 0, 100000)}, 400);
    const auto layer = shots(true);
    std::set<const DuziBullet*> built;
    for (const auto& shot : layer->vBullet0()) built.insert(shot.get());
    const int children = layer->numChildren();
    EXPECT_EQ(children, 4);  // two trails, each beneath its shot
    EXPECT_EQ(layer->getChildIndex(layer->vBullet0()[0]->trail().get()) + 1,
              layer->getChildIndex(layer->vBullet0()[0].get()));
    const int sta = foe().sta();
    std::set<const DuziBullet*> flown;
    int dealt = 0;
    for (int i = 0; i < 16; ++i) {
        layer->fire(me());
        ASSERT_EQ(layer->vMoveBullet().size(), 1u) << i;
        flown.insert(layer->vMoveBullet()[0].get());
        dealt += layer->vMoveBullet()[0]->attArr().amount;
        EXPECT_EQ(flyHome(*layer), 11) << i;
    }
    EXPECT_EQ(flown, built);
    EXPECT_EQ(layer->numChildren(), children);
    EXPECT_EQ(foe().sta(), sta - dealt);
}

TEST_F(DuziShotSpTest, PartnersShootFromTheirOwnPoolsAndComeHomeToThem) {
    // Two Brachiosaurus actors of one side: each shot goes home to the pool it left, not to the
    // first pool of its code.
    battle({team("D0003"), team("D0001")}, {team("D0001"), team("D0002")}, 700);
    const auto twin = AniMgr::getInstance().getEnDuzi("D0003");
    twin->setIdx(1);
    auto layer = lay<DuziShotSp>(true);
    layer->init(me(), twin.get());
    ASSERT_TRUE(layer->hasPartnerPool());
    DuziAni& partner = *twin;
    partner.setX(0);
    const auto pool1 = layer->vBullet1();
    layer->fire(partner);
    layer->fire(partner);
    layer->fire(me());
    EXPECT_TRUE(layer->vBullet1().empty());
    EXPECT_EQ(layer->vBullet0().size(), 1u);
    flyHome(*layer);
    EXPECT_EQ(layer->vBullet0().size(), 2u);
    EXPECT_EQ(layer->vBullet1().size(), 2u);
    for (const auto& shot : layer->vBullet1()) EXPECT_EQ(shot->slot(), 1);
    EXPECT_EQ(std::set<DuziBulletPtr>(pool1.begin(), pool1.end()),
              std::set<DuziBulletPtr>(layer->vBullet1().begin(), layer->vBullet1().end()));

    // A Brachiosaurus partner behind a Tyrannosaurus: the first slot has no shots at all.
    battle({team("D0001"), team("D0003")}, {team("D0001"), team("D0001")}, 700);
    layer = shots(true);
    EXPECT_TRUE(layer->vBullet0().empty());
    EXPECT_EQ(layer->vBullet1().size(), 2u);
    layer->fire(me());
    EXPECT_TRUE(layer->vMoveBullet().empty());
    layer->fire(*arena().vMyDuzi()[1]);
    EXPECT_EQ(layer->vMoveBullet().size(), 1u);
}

TEST_F(DuziShotSpTest, ASecondSlotShotWithoutAPartnerLaunchesNothing) {
    battle({team("D0003")}, {team("D0001")}, 400);
    const auto layer = shots(true);
    me().setIdx(1);
    layer->fire(me());
    EXPECT_TRUE(layer->vMoveBullet().empty());
    EXPECT_EQ(layer->vBullet0().size(), 2u);
    EXPECT_TRUE(layer->vBullet1().empty());
    me().setIdx(0);
}

TEST_F(DuziShotSpTest, ARematchKeepsThePoolsAndAnotherTeamRebuildsThem) {
    battle({team("D0003")}, {team("D0001")}, 400);
    const auto layer = shots(true);
    const auto first = layer->vBullet0();
    layer->init(me());
    EXPECT_EQ(layer->vBullet0(), first);
    // A shot still in flight when the team changes is freed with the rest.
    layer->fire(me());
    layer->enterHandler();
    layer->init(me(), &foe());
    EXPECT_TRUE(layer->vMoveBullet().empty());
    EXPECT_EQ(layer->vBulletType()[1], "D0001");
    EXPECT_NE(layer->vBullet0()[0], first[0]);
    EXPECT_TRUE(layer->vBullet1().empty());
    EXPECT_EQ(layer->numChildren(), 4);
    EXPECT_TRUE(first[0]->isDisposed());
}

TEST_F(DuziShotSpTest, SlowMotionMovesShotsAFifthAsFar) {
    battle({team("D0003")}, {team("D0001")}, 400);
    const auto layer = shots(true);
    layer->fire(me());
    layer->setSpeedMul(0.2);
    layer->enterHandler();
    EXPECT_NEAR(layer->vMoveBullet()[0]->x(), 142.4, 1e-9);
    // Pooled shots hear it too.
    EXPECT_DOUBLE_EQ(layer->vBullet0()[0]->getSpeedMul(), 0.2);
    layer->setSpeedMul(1);
    layer->enterHandler();
    EXPECT_NEAR(layer->vMoveBullet()[0]->x(), 154.4, 1e-9);
}

TEST_F(DuziShotSpTest, DestroyedMidFlightLeavesNothingBehind) {
    battle({team("D0003")}, {team("D0001")}, 400);
    const int onClock = platform::Juggler::defaultJuggler().numObjects();
    auto layer = shots(true);
    EXPECT_EQ(platform::Juggler::defaultJuggler().numObjects(), onClock + 2);
    layer->fire(me());
    layer->fire(me());
    for (int i = 0; i < 5; ++i) {
        layer->enterHandler();
        clockFrame();
    }
    const std::weak_ptr<DuziBullet> flying = layer->vMoveBullet()[0];
    layer->destroy();
    EXPECT_TRUE(layer->vMoveBullet().empty());
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(layer->vBulletType()[0], "");
    EXPECT_EQ(platform::Juggler::defaultJuggler().numObjects(), onClock);
    layer->enterHandler();
    clockFrame(60);
    EXPECT_TRUE(flying.expired());
    // The next set-up starts afresh.
    layer->init(me());
    EXPECT_EQ(layer->vBullet0().size(), 2u);
}

}  // namespace
