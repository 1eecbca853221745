/*
 * Takes the loading overlay of a made game through its cycle: init() shows it over a borrowed
 * background, loading strings change its percent text, and hide() fades it out. Time moves by
 * frame(n), so the expected moments are counted in frames. The background is one object that the
 * overlay shares with popups and screens, so many checks ask who its parent is after a handover.
 * The later cases run real screen changes, in which the root decides when the overlay goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "objects/InterBg.hpp"
#include "screens/InGame.hpp"
#include "screens/Intro.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopVip.hpp"

namespace {

class InterLoadingTest : public RootTestEnv {
  protected:
    // overlay() and bg() dereference what the game holds, so the game has to be made before a test
    // body runs, and the base set-up before that.
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
    }
    InterLoading& overlay() { return *game().interLoading(); }
    InterBg& bg() { return *game().getInterBg(); }
};

TEST_F(InterLoadingTest, DrawnOnTheStageWithItsPartsInPlace) {
    ASSERT_TRUE(overlay().isDrawn());
    EXPECT_FALSE(overlay().visible());
    // Tip box, arrow, percent text, tip text.
    ASSERT_EQ(overlay().numChildren(), 4);
    const auto* tipBox = overlay().getChildAt(0);
    EXPECT_FALSE(tipBox->touchable());
    // The box is centred on x = 400, the arrow's own x: a box 300 wide would start at 250.
    EXPECT_DOUBLE_EQ(tipBox->x(), 400 - tipBox->width() * 0.5);
    EXPECT_EQ(tipBox->y(), 326);
    EXPECT_EQ(overlay().spinner()->x(), 400);
    EXPECT_EQ(overlay().spinner()->y(), 240);
    EXPECT_EQ(overlay().percentField()->fontName(), "godo");
    EXPECT_EQ(overlay().percentField()->color(), 0x00EBF6u);
    // The field starts 20 px left of the arrow's centre, at x = 380.
    EXPECT_EQ(overlay().percentField()->x() + 20, 400);
    EXPECT_EQ(overlay().tipField()->x(), 247);
    EXPECT_EQ(overlay().tipField()->y(), 350);
    EXPECT_EQ(overlay().tipField()->hAlign(), platform::HAlign::LEFT);
    EXPECT_FALSE(overlay().tipField()->touchable());
}

TEST_F(InterLoadingTest, InitShowsTheSharedBackgroundATipAndAnEmptyPercent) {
    // A text left from an earlier load is put in first; otherwise the empty text after init()
    // would not show that init() clears it.
    overlay().setLoadingStr("90%");
    // The scripted draw makes the tip predictable. A change in the length of tipArr() or in how
    // the draw is scaled would move the expected entry.
    platform::Random::cosmetic().script({0.5});
    overlay().init();
    EXPECT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().alpha(), 1);
    EXPECT_EQ(overlay().loadingStr(), "");
    EXPECT_EQ(overlay().tipText(), ArenaMgr::getInstance().tipArr()[12]);
    // The background is borrowed at the bottom, without its animation.
    EXPECT_EQ(bg().parent(), &overlay());
    // Index 0 draws first, so the tip box, arrow and texts stay on top of the background.
    EXPECT_EQ(overlay().getChildIndex(&bg()), 0);
    EXPECT_TRUE(bg().visible());
    EXPECT_FALSE(bg().showsAnimation());
}

TEST_F(InterLoadingTest, ProgressTextsStayUntilTheNextInit) {
    overlay().init();
    for (const char* step : {"10%", "20%", "40%", "60%", "80%", "90%", "100%"}) {
        game().setLoadingStr(step);
        EXPECT_EQ(overlay().loadingStr(), step);
    }
    game().hideInterload();
    // Twenty frames outlast the fade, so the last text survives the hiding as well.
    frame(20);
    EXPECT_EQ(overlay().loadingStr(), "100%");
    overlay().init();
    EXPECT_EQ(overlay().loadingStr(), "");
}

TEST_F(InterLoadingTest, HideFadesOutOverNineFramesThenHidesTheBackground) {
    overlay().init();
    frame(3);
    // Three frames turn the arrow by 0.15, which is 0.05 a frame.
    EXPECT_NEAR(overlay().spinner()->rotation(), 0.15, 1e-9);
    overlay().hide();
    EXPECT_TRUE(overlay().isFading());
    frame(4);
    EXPECT_GT(overlay().alpha(), 0.0);
    EXPECT_LT(overlay().alpha(), 1.0);
    // Eight frames of the fade have now passed and the overlay still shows; the ninth hides it and
    // puts alpha back to 1, so that the next showing is not transparent.
    frame(4);
    EXPECT_TRUE(overlay().visible());
    frame(1);
    EXPECT_FALSE(overlay().visible());
    EXPECT_FALSE(overlay().isFading());
    EXPECT_EQ(overlay().alpha(), 1);
    EXPECT_FALSE(bg().visible());
    // The end of the fade hides the background but does not give it back; it stays a child here
    // until another borrower takes it.
    EXPECT_EQ(bg().parent(), &overlay());
    // The arrow stops with it.
    const double stopped = overlay().spinner()->rotation();
    frame(5);
    EXPECT_EQ(overlay().spinner()->rotation(), stopped);
}

TEST_F(InterLoadingTest, AnInitDuringTheFadeKeepsTheOverlayUp) {
    overlay().init();
    overlay().hide();
    // The old fade would have ended four frames later. The 20 frames after the second init() show
    // that it was cancelled and not merely delayed.
    frame(5);
    overlay().init();
    frame(20);
    EXPECT_TRUE(overlay().visible());
    EXPECT_EQ(overlay().alpha(), 1);
    EXPECT_TRUE(bg().visible());
}

TEST_F(InterLoadingTest, ABorrowerTakingTheBackgroundDuringTheFadeKeepsItShown) {
    overlay().init();
    overlay().hide();
    frame(2);
    // The popup becomes the background's parent two frames into the fade. When the fade ends, the
    // overlay may hide the background only if it still holds it, or the popup would lose its
    // backdrop.
    game().showCustomPopup("vip");
    frame(20);
    EXPECT_FALSE(overlay().visible());
    EXPECT_EQ(bg().parent(), game().popVip().get());
    EXPECT_TRUE(bg().visible());
    EXPECT_TRUE(bg().showsAnimation());
}

TEST_F(InterLoadingTest, TheTitleScreensOverlayGoesAQuarterSecondAfterItsInitialize) {
    completeChange("introToSelect");
    completeChange("selectToGame");
    navigate("gameToIntro");
    frame(30);
    ASSERT_TRUE(game().intro()->isDrawn());
    EXPECT_EQ(overlay().loadingStr(), "");  // no percent for the title screen
    // After the 30 frames above, the overlay lasts 15 more, 0.25 s at 60 frames a second: up after
    // 14, gone on the next.
    frame(14);
    EXPECT_TRUE(overlay().visible());
    frame(1);
    EXPECT_FALSE(overlay().visible());
}

TEST_F(InterLoadingTest, AStrayHideBeforeTheTargetDrawsLeavesTheOverlayUp) {
    completeChange("introToSelect");
    navigate("selectToGame");
    frame(5);
    // The change is still running, so this call must not start a fade; the ten frames that follow
    // would be enough to finish one.
    game().hideInterload();
    frame(10);
    EXPECT_TRUE(overlay().visible());
    // The base screen draws for 0.7 s; the overlay fades 0.15 s after.
    frame(80);
    EXPECT_FALSE(overlay().visible());
    // With no change running it hides the overlay at once.
    overlay().init();
    game().hideInterload();
    frame(9);
    EXPECT_FALSE(overlay().visible());
}

// ---- the shared background during a change ----

TEST_F(InterLoadingTest, LeavingTheBaseWhileItsPanelShowsTheBackgroundKeepsTheBackground) {
    completeChange("introToSelect");
    completeChange("selectToGame");
    // The shop panel borrows the background onto the base screen, animated.
    auto scene = std::make_shared<platform::Sprite>();
    // A plain child serves as the witness: its disposal shows that the base screen did free its
    // children, which the background and its animation must outlive.
    game().inGame()->addChild(scene);
    bg().lendTo(*game().inGame(), 1, true, true);
    ASSERT_TRUE(bg().showsAnimation());
    const auto ani = bg().animation();
    navigate("gameToStage");
    // The overlay takes it at once, without the animation, before the base screen frees its children.
    EXPECT_EQ(bg().parent(), game().interLoading().get());
    EXPECT_FALSE(bg().showsAnimation());
    frame(12);
    EXPECT_EQ(game().inGame()->numChildren(), 0);
    EXPECT_TRUE(scene->isDisposed());
    EXPECT_FALSE(bg().isDisposed());
    EXPECT_FALSE(ani->isDisposed());
    EXPECT_TRUE(bg().visible());
    frame(40);
    EXPECT_FALSE(bg().visible());
    // The background is hidden as a whole, with its backdrop still attached for the next borrower.
    EXPECT_EQ(bg().backdrop()->parent(), &bg());
}

}  // namespace
