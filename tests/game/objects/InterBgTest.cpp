/*
 * Exercises the single background that popups borrow from the game root, made of a scaled backdrop
 * and a looping loading animation above it. Showing a popup moves the background into that popup,
 * and destroying the background hides it and takes its animation off the default juggler. The
 * animation is itself shared through the animation cache, so the tests also check who holds it and
 * whether it keeps running after a change of owner.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/RootTestEnv.hpp"
#include "objects/InterBg.hpp"
#include "platform/animation/Juggler.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopVip.hpp"

namespace {

class InterBgTest : public RootTestEnv {
  protected:
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
    }
    InterBg& bg() { return *game().getInterBg(); }
};

TEST_F(InterBgTest, TheBackdropIsOpaqueScaledAndCentred) {
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide);
        // The fixture has already made a root, so it is torn down before one of the wanted width
        // is made. The root environment's own SetUp is called because this class's version would
        // make a default game first. The last root is left to the normal TearDown.
        TearDown();
        RootTestEnv::SetUp();
        makeGame(wide);
        const auto& backdrop = bg().backdrop();
        EXPECT_DOUBLE_EQ(backdrop->scaleX(), 1.12);
        EXPECT_DOUBLE_EQ(backdrop->scaleY(), 1.12);
        EXPECT_EQ(backdrop->blendMode(), platform::BlendMode::NONE);
        EXPECT_DOUBLE_EQ(backdrop->x(), ((wide ? 852 : 800) - backdrop->width()) * 0.5);
        EXPECT_EQ(backdrop->y(), 0);
    }
}

TEST_F(InterBgTest, TheLoadingAnimationPlaysAboveTheBackdropOnTheClock) {
    game().showCustomPopup("setup");
    ASSERT_TRUE(bg().showsAnimation());
    const auto& ani = bg().animation();
    EXPECT_EQ(bg().getChildIndex(ani.get()), 1);
    EXPECT_FALSE(ani->touchable());
    EXPECT_EQ(ani->x(), 400);
    EXPECT_EQ(ani->y(), 229);
    EXPECT_TRUE(platform::Juggler::defaultJuggler().contains(ani.get()));
    EXPECT_EQ(ani->state().currentAnimationName(), "play_01");
    EXPECT_TRUE(ani->state().getCurrent()->loop());
    // The same instance as the cache gives everyone.
    EXPECT_EQ(ani, AniMgr::getInstance().getInter("LoadingBg"));
    bg().destroy();
    EXPECT_FALSE(bg().visible());
    EXPECT_FALSE(bg().showsAnimation());
    // The pointer outlives the destroy, so a set `animation()` does not mean that it is on show;
    // `showsAnimation()` tells that.
    EXPECT_EQ(bg().animation(), ani);  // still remembered
    EXPECT_FALSE(platform::Juggler::defaultJuggler().contains(ani.get()));
}

TEST_F(InterBgTest, FadingInOnlyWhenNotShownYet) {
    auto holder = std::make_shared<platform::Sprite>();
    game().addChild(holder);
    // The fade takes 12 frames: partly through after 6, full after 12.
    bg().lendTo(*holder, 1, true);
    EXPECT_EQ(bg().alpha(), 0);
    frame(6);
    EXPECT_GT(bg().alpha(), 0);
    EXPECT_LT(bg().alpha(), 1);
    frame(6);
    EXPECT_EQ(bg().alpha(), 1);
    bg().init(true);  // already shown: no fade
    EXPECT_EQ(bg().alpha(), 1);
}

// The background has one parent at a time, so opening help takes it from the VIP popup. Closing
// help is followed by an explicit `reinitBg`, which brings it back at index 0, behind the popup's
// other children.
TEST_F(InterBgTest, TheHelpPopupGivesTheBackgroundBackToTheVipPopup) {
    game().showCustomPopup("vip");
    ASSERT_EQ(bg().parent(), game().popVip().get());
    game().showHelp("vip");
    EXPECT_EQ(bg().parent(), game().popHelp().get());
    EXPECT_EQ(game().popHelp()->getChildIndex(&bg()), 0);
    game().popHelp()->destroy();
    game().popVip()->reinitBg();
    EXPECT_EQ(bg().parent(), game().popVip().get());
    EXPECT_EQ(game().popVip()->getChildIndex(&bg()), 0);
    EXPECT_TRUE(bg().visible());
    EXPECT_TRUE(bg().showsAnimation());
}

TEST_F(InterBgTest, AnimationTakenByAScreenIsLeftRunningThere) {
    game().showCustomPopup("setup");
    const auto ani = bg().animation();
    // A selection screen puts the one animation on its own background.
    auto screenBg = std::make_shared<platform::Sprite>();
    game().addChild(screenBg);
    // Adding it here takes it out of the background, since a display object has one parent. The
    // destroy that follows must then leave it on the juggler, or the screen's animation would
    // freeze.
    screenBg->addChild(ani);
    bg().destroy();
    EXPECT_EQ(ani->parent(), screenBg.get());
    EXPECT_TRUE(platform::Juggler::defaultJuggler().contains(ani.get()));
}

}  // namespace
