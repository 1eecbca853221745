/*
 * Runs the message box inside a real game root and checks what it causes elsewhere: navigation
 * events, the busy mark, the reward popup, the top bar, the stored account file, and quit or
 * store-page requests to the platform. A typical test opens a message by id, lets the opening
 * settle, presses a button, then reads the box, the root or the state recorded by the platform
 * runtime. A listener on the root gathers requested screen changes in order. SaveMgr, AppRuntime
 * and Settings are shared singletons, so cases that depend on a fresh state reset it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "game/RootTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopExit.hpp"
#include "ui/PopImgNotice.hpp"
#include "ui/PopReward.hpp"
#include "ui/TopMsgBar.hpp"

namespace {

/// The box in its place in the real root, which wires it when it builds.
class PopMsgRootTest : public RootTestEnv {
  protected:
    // The order matters: the root must exist before a listener can be put on it, and the sound log
    // is cleared after the build so that only sounds made by the test itself are counted.
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame(false, false);
        sound().clearLog();
        game().addEventListener(NavigationEvent::CHANGE_SCREEN, this, [this](platform::Event& e) {
            if (auto* nav = dynamic_cast<NavigationEvent*>(&e)) mChanges.push_back(nav->params()->id);
        });
    }
    std::vector<std::string> mChanges;
};

TEST_F(PopMsgRootTest, SitsCentredAboveTheCheckInPopupAndBelowTheImageNotice) {
    EXPECT_EQ(box().parent(), game().messageBoxLayer().get());
    EXPECT_DOUBLE_EQ(box().x(), 400);
    EXPECT_DOUBLE_EQ(box().y(), 240);
    // A higher child index is drawn later and so lies on top, which means the box layer must fall
    // strictly between the two popups.
    int layer = game().getChildIndex(game().messageBoxLayer().get());
    EXPECT_GT(layer, game().getChildIndex(game().popAttend().get()));
    EXPECT_LT(layer, game().getChildIndex(game().popImgNotice().get()));
    EXPECT_EQ(box().game(), &game());
    EXPECT_EQ(box().popReward(), game().popReward().get());
}

TEST_F(PopMsgRootTest, TheBusyMarkShowsAboveTheBoxAndKeepsItsButtonsFromBeingPressed) {
    box().init("max_level");
    settle();
    box().showLoading();
    EXPECT_TRUE(game().isMkShown());
    pressOk();
    EXPECT_TRUE(box().visible());
    // One shown-or-hidden state, not a count.
    box().showLoading();
    // Two shows are answered by one hide here; a counter would still stand at 1 and keep the mark
    // up.
    box().hideLoading();
    EXPECT_FALSE(game().isMkShown());
    pressOk();
    EXPECT_FALSE(box().visible());
}

TEST_F(PopMsgRootTest, LeavingABattleHalfWayAsksTheRootForTheBaseScreen) {
    box().init("warning_end_arena");
    settle();
    // Cancel goes first to show that closing alone requests no screen; it also closes the box, so
    // the message is opened again for OK.
    pressCancel();
    EXPECT_TRUE(mChanges.empty());
    box().init("warning_end_arena");
    settle();
    pressOk();
    EXPECT_FALSE(box().visible());
    EXPECT_EQ(mChanges, std::vector<std::string>{"arenaToGame"});
}

TEST_F(PopMsgRootTest, LogoutForgetsTheLocalAccountAndReturnsToTheTitle) {
    SaveMgr::getInstance().setCustno("1234");
    // The file must exist beforehand, or the later check that it is gone would pass without logout
    // having removed anything.
    ASSERT_TRUE(SaveMgr::getInstance().saveCustnoLocal());
    ASSERT_TRUE(storedFile(SaveMgr::FILE_CUSTNO));
    box().init("confirm_logout");
    settle();
    sound().clearLog();
    pressOk();
    EXPECT_FALSE(box().visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    EXPECT_FALSE(storedFile(SaveMgr::FILE_CUSTNO));
    EXPECT_TRUE(SaveMgr::getInstance().getResetFlag());
    EXPECT_EQ(mChanges, std::vector<std::string>{"gameToIntro"});
}

TEST_F(PopMsgRootTest, SyncErrorReturnsToTheTitleOnlyFromTheBaseOrBattleScreen) {
    box().init("network_err_intro");
    settle();
    pressOk();
    EXPECT_FALSE(box().visible());
    EXPECT_TRUE(mChanges.empty());  // on the title screen it goes nowhere

    // This event reaches the fixture's listener too, so its id lands in mChanges and has to be
    // cleared before the second press is judged.
    NavigationEvent toBase = NavigationEvent::changeScreen("introToGame");
    game().dispatchEvent(toBase);
    stage().frame(90);
    ASSERT_EQ(game().getNowScreen(), "Game");
    mChanges.clear();
    box().init("network_err_intro");
    settle();
    pressOk();
    EXPECT_EQ(mChanges, std::vector<std::string>{"gameToIntro"});
}

TEST_F(PopMsgRootTest, TheFatalErrorsQuitTheAppOnOkAndStayUntilItEnds) {
    struct Case {
        const char* id;
        bool quits;
    };
    for (const Case c : {Case{"network_err_exit", true}, Case{"err_custno_exit", true},
                         Case{"network_err_continue", false}}) {
        SCOPED_TRACE(c.id);
        // A quit request stays recorded in the runtime, so without this reset the third case,
        // which expects none, would see the one left by the second.
        platform::AppRuntime::resetForTests();
        box().init(c.id);
        settle();
        pressOk();
        EXPECT_EQ(platform::AppRuntime::instance().quitRequested(), c.quits);
        EXPECT_EQ(box().visible(), c.quits);
        // The two quitting cases leave the box open; closing it here gives the next id a hidden
        // box to start from.
        box().destroy();
    }
    platform::AppRuntime::resetForTests();
    PopExit::resetInstance();
}

TEST_F(PopMsgRootTest, TheUpdateAndRatePromptsOpenTheStorePage) {
    platform::Settings::instance().set("app.id", "com.example.dinobots.dev");
    const std::string store = "market://details?id=com.example.dinobots.dev";
    struct Case {
        const char* id;
        bool staysOpen;
        bool rateStored;
    };
    for (const Case c : {Case{"ver_err", true, false}, Case{"shop_free_google", false, true}}) {
        SCOPED_TRACE(c.id);
        platform::AppRuntime::resetForTests();
        SaveMgr::getInstance().resetAllLocal();
        // After the reset loadRatePopLocal reads true, and it turns false once the rate prompt has
        // been answered. The update prompt must leave it true.
        const bool askedBefore = SaveMgr::getInstance().loadRatePopLocal();
        box().init(c.id);
        settle();
        pressOk();
        const auto& attempts = platform::AppRuntime::instance().urlAttempts();
        ASSERT_EQ(attempts.size(), 1u);
        EXPECT_EQ(attempts[0].url, store);
        EXPECT_TRUE(attempts[0].accepted);
        // The market address is what the box asks for; the runtime records separately what was
        // really opened, here the web page carrying the same app id.
        EXPECT_EQ(attempts[0].opened,
                  "https://play.google.com/store/apps/details?id=com.example.dinobots.dev");
        EXPECT_EQ(box().visible(), c.staysOpen);
        EXPECT_TRUE(askedBefore);
        EXPECT_EQ(SaveMgr::getInstance().loadRatePopLocal(), !c.rateStored);
        if (c.staysOpen) {
            // The update has only this way out: OK opens the store again.
            pressOk();
            EXPECT_EQ(platform::AppRuntime::instance().urlAttempts().size(), 2u);
        }
        box().destroy();
        settle();
    }
}

TEST_F(PopMsgRootTest, RewardPopupAndTopBarRelays) {
    box().showPopReward(2, "<font color='#00F6FF'>5</font>", false, "B");
    EXPECT_TRUE(game().popReward()->visible());
    EXPECT_EQ(box().getRewardBoxType(), "B");
    box().showTopMsg({TopMsgBar::DESC_MAIL});
    stage().frame(40);
    EXPECT_GT(game().topMsgBar()->barY(), TopMsgBar::HIDDEN_Y);
}

TEST_F(PopMsgRootTest, RelaysStopWhenTheRootIsGone) {
    // The box is taken out of the root first, so it is no longer a child of the root when that is
    // dropped and can still be questioned afterwards.
    PopMsg::instancePtr()->removeFromParent();
    dropGame();
    EXPECT_EQ(box().game(), nullptr);
    EXPECT_EQ(box().popReward(), nullptr);
    box().showLoading();
    box().showPopReward(0, "", false, "A");
    // With no reward popup to pass it to, the "A" given above leaves no trace, unlike the "B" in
    // the test with a live root.
    EXPECT_EQ(box().getRewardBoxType(), "");
}

}  // namespace
