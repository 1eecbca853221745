/*
 * Tests a layer that draws battle effects around one fighter, started by name through ani(). The
 * fixture lays a fresh layer in a staged battle; tests then start effects, step the shared juggler
 * with clockFrame, and read parent, clock membership, animation name and track time. Two effects
 * stay attached: the ice clip, hidden between uses, and the strike flash, resting on "none". The
 * others in the name table join layer and juggler on request and leave both at their end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/objects/arena/BattleEffectsTestEnv.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "platform/animation/Juggler.hpp"

namespace {

class ArenaDuziEffSpTest : public BattleEffectsTestEnv {
  protected:
    void SetUp() override {
        BattleEffectsTestEnv::SetUp();
        battle({team("D0001")}, {team("D0002")}, 300);
        fx = lay<ArenaDuziEffSp>();
    }

    static bool onClock(const platform::DisplayObject* o) {
        return platform::Juggler::defaultJuggler().contains(dynamic_cast<const platform::IAnimatable*>(o));
    }
    // Being a child gets an effect drawn and being on the juggler makes it advance; it needs both,
    // so a half-attached one fails.
    bool shown(const platform::SkeletonAnimationPtr& a) const {
        return a->parent() == fx.get() && onClock(a.get());
    }
    static std::string now(const platform::SkeletonAnimationPtr& a) {
        return a->state().currentAnimationName();
    }

    std::shared_ptr<ArenaDuziEffSp> fx;
};

TEST_F(ArenaDuziEffSpTest, BuiltOnceWithOnlyTheStrikeFlashInPlace) {
    EXPECT_EQ(fx->iceShotEff()->parent(), fx.get());
    EXPECT_FALSE(fx->iceShotEff()->visible());
    EXPECT_FALSE(onClock(fx->iceShotEff().get()));
    EXPECT_TRUE(shown(fx->attackAni()));
    EXPECT_EQ(now(fx->attackAni()), "none");
    EXPECT_DOUBLE_EQ(fx->attackAni()->x(), 120);
    EXPECT_DOUBLE_EQ(fx->attackAni()->y(), -80);
    for (const auto& a : {fx->shieldAni(), fx->superAni(), fx->energyAni(), fx->powerupAni(),
                          fx->defenceupAni(), fx->itemStartAni(), fx->itemBuffAni()}) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->parent(), nullptr);
        EXPECT_FALSE(onClock(a.get()));
    }
    EXPECT_EQ(warnings().size(), 0u);
}

// Each name: what plays, where, and what is left once it ends.
TEST_F(ArenaDuziEffSpTest, EffectsByNameAndTheirEndings) {
    // The stays flag separates two endings: the strike flash falls back to "none" in place, the
    // others are taken off layer and juggler. Several names share one animation, so each row plays
    // out before the next reuses it.
    struct Row {
        const char* name;
        platform::SkeletonAnimationPtr ani;
        const char* animation;
        double x, y;
        bool stays;
    };
    const std::vector<Row> rows = {
        {"att_01", fx->attackAni(), "play_01", 120, -80, true},
        {"att_02", fx->attackAni(), "play_02", 120, -80, true},
        {"shield", fx->shieldAni(), "play_02", 100, -80, false},
        {"shield_break", fx->shieldAni(), "play_03", 100, -80, false},
        {"super", fx->superAni(), "play_01", 0, 0, false},
        {"meat", fx->energyAni(), "play_01", 0, 0, false},
        {"levelup", fx->energyAni(), "play_02", 0, 0, false},
        {"att_up", fx->powerupAni(), "play_01", -30, 0, false},
        {"def_up", fx->defenceupAni(), "play_01", -30, 0, false},
        {"gold_up", fx->itemStartAni(), "play_03", -30, 0, false},
        {"drop_up", fx->itemStartAni(), "play_03", -30, 0, false},
        {"exp_up", fx->itemStartAni(), "play_04", -30, 0, false},
        {"speed_up", fx->itemStartAni(), "play_04", -30, 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        fx->ani(r.name);
        EXPECT_TRUE(shown(r.ani));
        EXPECT_EQ(now(r.ani), r.animation);
        EXPECT_DOUBLE_EQ(r.ani->x(), r.x);
        EXPECT_DOUBLE_EQ(r.ani->y(), r.y);
        EXPECT_FALSE(r.ani->state().getCurrent()->loop());
        EXPECT_EQ(fx->getChildIndex(r.ani.get()), r.stays ? 1 : fx->numChildren() - 1);
        // 150 frames are 2.5 s at 60 a second, longer than each listed effect.
        clockFrame(150);
        if (r.stays) {
            EXPECT_TRUE(shown(r.ani));
            EXPECT_EQ(now(r.ani), "none");
        } else {
            EXPECT_EQ(r.ani->parent(), nullptr);
            EXPECT_FALSE(onClock(r.ani.get()));
        }
    }
    // A broken wind-up shows the shield 0.3 s into its crack.
    fx->ani("shield_break");
    EXPECT_DOUBLE_EQ(fx->shieldAni()->state().getCurrent()->trackTime(), 0.3);
    const int children = fx->numChildren();
    for (const char* name : {"buff_ani", "nothing", ""}) fx->ani(name);
    EXPECT_EQ(fx->numChildren(), children);
    EXPECT_EQ(fx->itemBuffAni()->parent(), nullptr);
}

TEST_F(ArenaDuziEffSpTest, TwoBlowsInARowRestartTheFlash) {
    fx->ani("att_01");
    clockFrame(10);
    // Without a restart the flash would end 18 frames after the first call, 8 after this one.
    // Restarted, it still plays 17 frames later (about 0.283 s) and is over after 19 (about 0.317
    // s).
    fx->ani("att_01");
    EXPECT_EQ(fx->attackAni()->state().getCurrent()->trackTime(), 0);
    // The flash lasts 0.3 s from its restart, then rests.
    clockFrame(17);
    EXPECT_EQ(now(fx->attackAni()), "play_01");
    clockFrame(2);
    EXPECT_EQ(now(fx->attackAni()), "none");
}

TEST_F(ArenaDuziEffSpTest, TheIceBurstPlaysOnceAtItsOwnPace) {
    const auto& clip = fx->iceShotEff();
    fx->ani("iceShotEff");
    EXPECT_TRUE(clip->visible());
    EXPECT_TRUE(onClock(clip.get()));
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_DOUBLE_EQ(clip->fps(), 30);
    EXPECT_DOUBLE_EQ(clip->y(), -100);
    EXPECT_DOUBLE_EQ(clip->scaleX(), 2);
    // Neither the factor nor the pause reaches this clip: at a fifth of its speed it would last 80
    // display frames rather than 16.
    fx->setSpeedMul(0.2);
    fx->pauseGame();
    // Eight frames at 30 a second: gone after 16 display frames, paused or not.
    clockFrame(15);
    EXPECT_TRUE(clip->visible());
    clockFrame(1);
    EXPECT_FALSE(clip->visible());
    // The finished clip is only hidden and stays on the juggler, so the next request has to show
    // it and rewind it to frame 0.
    EXPECT_TRUE(onClock(clip.get()));
    fx->ani("iceShotEff");
    EXPECT_TRUE(clip->visible());
    EXPECT_EQ(clip->currentFrame(), 0);
}

// During a super pause everything but the super flash holds; in the slow motion after a
// knock-out flashes and shields run at a fifth, the knock-out's super flash at full speed.
TEST_F(ArenaDuziEffSpTest, PausesAndSlowMotionSpareTheSuperFlash) {
    fx->ani("att_01");
    clockFrame(5);
    fx->pauseGame();
    fx->ani("super");
    for (const auto& a : {fx->attackAni(), fx->energyAni(), fx->itemStartAni(), fx->defenceupAni(),
                          fx->itemBuffAni(), fx->shieldAni()})
        EXPECT_EQ(a->timeScale(), 0);
    EXPECT_EQ(fx->superAni()->timeScale(), 1);
    EXPECT_EQ(fx->powerupAni()->timeScale(), 1);
    // Track time proves the hold: 60 frames are enough for the 0.6 s super flash to finish and
    // leave, yet the strike flash must not have advanced.
    const double held = fx->attackAni()->state().getCurrent()->trackTime();
    clockFrame(60);
    EXPECT_EQ(fx->superAni()->parent(), nullptr);
    EXPECT_DOUBLE_EQ(fx->attackAni()->state().getCurrent()->trackTime(), held);
    fx->continueGame();
    EXPECT_EQ(fx->attackAni()->timeScale(), 1);

    fx->setSpeedMul(0.2);
    fx->ani("shield");
    fx->ani("super");
    clockFrame(36);  // the super flash's 0.6 s
    EXPECT_EQ(fx->superAni()->parent(), nullptr);
    // At factor 0.2 the shield advances 0.6 x 0.2 = 0.12 s in these 36 frames. The super flash is
    // already gone; slowed as well, it would have needed 3 s.
    EXPECT_NEAR(fx->shieldAni()->state().getCurrent()->trackTime(), 0.12, 1e-9);
    // The pause keeps the factor it found.
    fx->pauseGame();
    fx->continueGame();
    EXPECT_DOUBLE_EQ(fx->shieldAni()->timeScale(), 0.2);
}

TEST_F(ArenaDuziEffSpTest, TheLayerFollowsItsFighterAndTheEnemysIsMirrored) {
    fx->movePos(250);
    EXPECT_DOUBLE_EQ(fx->x(), 250);
    EXPECT_DOUBLE_EQ(fx->y(), 0);
    // The screen's own enemy layer: the flash stands 120 px in front of (left of) its fighter.
    ArenaDuziEffSp& enemy = *arena().enDuziEffSp();
    enemy.movePos(foe().x());
    enemy.ani("att_01");
    const platform::Point flash = inWorld(*enemy.attackAni());
    // The flash's local x of 120 counts leftwards in the mirrored layer: with the foe at 300 it
    // lands at 300 - 120 = 180.
    EXPECT_DOUBLE_EQ(flash.x, foe().x() - 120);
    EXPECT_DOUBLE_EQ(flash.y, -80);
    // A fighter in the fight brings its side's layer to where it stands as each frame begins.
    for (const double at : {40.0, -25.0}) {
        me().setX(at);
        battleFrame();
        EXPECT_DOUBLE_EQ(arena().myDuziEffSp()->x(), at);
    }
}

TEST_F(ArenaDuziEffSpTest, DestroyedMidEffectLeavesNothingOnTheClock) {
    const int before = platform::Juggler::defaultJuggler().numObjects();
    for (const char* name : {"iceShotEff", "att_01", "shield", "super", "meat", "att_up", "exp_up"})
        fx->ani(name);
    // Seven effects add six clock entries, since the strike flash was already counted in before.
    // destroy() takes off all seven, which gives before - 1.
    EXPECT_EQ(platform::Juggler::defaultJuggler().numObjects(), before + 6);
    // A weak pointer, because a shared one would itself keep the animation alive and the expiry
    // check below could not pass.
    const std::weak_ptr<platform::SkeletonAnimation> shield = fx->shieldAni();
    fx->destroy();
    EXPECT_EQ(platform::Juggler::defaultJuggler().numObjects(), before - 1);
    EXPECT_EQ(fx->numChildren(), 0);
    EXPECT_TRUE(shield.expired());
    // The layer object outlives destroy() because fx still holds it, so these calls must cope with
    // animations that are already freed.
    fx->ani("shield");
    fx->pauseGame();
    fx->continueGame();
    clockFrame(60);
    // A fighter whose screen freed its layer poses on elsewhere without reaching for it.
    battle({team("D0001")}, {team("D0002")}, 300);
    // Held here: leaving the screen has the cache free its fighters.
    const std::shared_ptr<DuziAni> fighter = arena().vMyDuzi()[0];
    arena().disposeTemporarily();
    // No expectation follows: the attack, the frames and the pause pass by running through without
    // the freed layer.
    fighter->ani(AniMgr::ANI_ATTACK);
    clockFrame(120);
    fighter->pauseGame();
    fighter->continueGame();
}

}  // namespace
