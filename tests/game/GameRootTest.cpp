/*
 * Exercises the game's root display object, which holds the screens, popups and overlays as
 * children in a fixed stacking order. The tests get the root from makeGame, walk between screens
 * with completeChange or navigate, and step animations with frame(n), so expected positions and
 * angles are counted in frames. They check what is on show, what a touch reaches, what a key
 * opens, and that a long run leaves nothing behind. PopMsg, the sounds and the stage size are
 * process-wide, so a test that needs several roots runs TearDown and SetUp between its cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "manager/HouseAdMgr.hpp"
#include "objects/CenterTxt.hpp"
#include "objects/InterBg.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/textures/TextureBase.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "screens/InSelect.hpp"
#include "screens/InSelectSub.hpp"
#include "screens/InStage.hpp"
#include "screens/Intro.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopHelp.hpp"
#include "ui/PopImgNotice.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopQuest.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopReward.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "ui/TopInter.hpp"
#include "ui/TopMsgBar.hpp"

namespace {

using platform::DisplayObject;

// Adds nothing to RootTestEnv; the class gives this suite its own name in the test report.
class GameRootTest : public RootTestEnv {};

TEST_F(GameRootTest, EverythingIsBuiltOnceHiddenInItsStackingOrder) {
    // Built with the second argument false, the root still hides its title screen, which is why
    // the loop below can expect nothing on show. The tests that call makeGame() without arguments
    // start with the title visible.
    Game& g = makeGame(false, false);
    ASSERT_TRUE(g.isBuilt());
    // The position in this list is the child index in the root. A later child lies above an
    // earlier one, so a new screen or overlay has to be entered here at the exact place where the
    // root adds it.
    const std::vector<const DisplayObject*> order = {
        g.inArena().get(),          g.inGame().get(),    g.inSelect().get(),  g.inSelectSub().get(),
        g.inStage().get(),          g.intro().get(),     g.popSetup().get(),  g.popRank().get(),
        g.popVip().get(),           g.popHelp().get(),   g.topInter().get(),  g.popQuest().get(),
        g.popMail().get(),          g.popReward().get(), g.popAttend().get(), g.messageBoxLayer().get(),
        g.popImgNotice().get(),     g.centerTxt().get(), g.mkDim().get(),     g.getInterBg().get(),
        g.interLoading().get(),     g.mkSpinner().get(), g.mkText().get(),    g.topMsgBar().get(),
        &HouseAdMgr::getInstance(),
    };
    // Asserted before the loop: a missing child would make the loop read past the end, and an
    // extra one after the last entry would go unnoticed.
    ASSERT_EQ(g.numChildren(), static_cast<int>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g.getChildAt(static_cast<int>(i)), order[i]);
        // Nothing shows before the start-up's init; the message box's place is an empty holder.
        if (order[i] != g.messageBoxLayer().get()) {
            EXPECT_FALSE(order[i]->visible());
        }
    }
    // The message box sits in its place, wired to the root.
    ASSERT_EQ(g.messageBoxLayer()->numChildren(), 1);
    EXPECT_EQ(g.messageBoxLayer()->getChildAt(0), &PopMsg::getInstance());
    // 400 and 240 are the middle of the 800 by 480 stage.
    EXPECT_EQ(PopMsg::getInstance().x(), 400);
    EXPECT_EQ(PopMsg::getInstance().y(), 240);
    EXPECT_EQ(PopMsg::getInstance().game(), &g);
    EXPECT_EQ(PopMsg::getInstance().inGame(), g.inGame().get());
    EXPECT_EQ(PopMsg::getInstance().inArena(), g.inArena().get());
    EXPECT_EQ(PopMsg::getInstance().popReward(), g.popReward().get());
    // These two lie above the popups, so they must not take touches meant for what is under them.
    EXPECT_FALSE(g.topMsgBar()->touchable());
    EXPECT_FALSE(g.centerTxt()->touchable());
    EXPECT_EQ(g.getNowScreen(), "Intro");
    // Arriving on the stage again builds nothing more.
    auto self = std::static_pointer_cast<Game>(g.shared_from_this());
    // The stage's own reference to the root goes with removeChild; self keeps the root alive until
    // it is added again. The count afterwards must equal the list, as a second build would add the
    // children twice.
    stage().stage().removeChild(self);
    stage().stage().addChild(self);
    EXPECT_EQ(g.numChildren(), static_cast<int>(order.size()));
}

TEST_F(GameRootTest, OverlaysAreCentredOnTheWideStage) {
    // The two numbers are reached in different ways, 400 plus the fix and the stage's own centre,
    // and have to agree, or the popups and the overlays would drift apart on a wide stage.
    struct Case {
        bool wide;
        double middle;  // 400 + WIDTH_FIX
        double centre;  // STAGE_CENTER_X
    };
    // On the wide stage the fix is (852 - 800) / 2 = 26, so 400 + 26 = 426, the same as 852 / 2.
    // On the design stage the fix is 0 and both give 400.
    for (const Case c : {Case{false, 400, 400}, Case{true, 426, 426}}) {
        SCOPED_TRACE(c.wide);
        // The stage width and the message box outlive a root, so each case starts from a fresh
        // fixture. The calls stay paired: this closes the SetUp made before the body or by the
        // previous round, and the last SetUp is closed after the body.
        TearDown();
        SetUp();
        Game& g = makeGame(c.wide, false);
        EXPECT_EQ(StageMetrics::STAGE_WIDTH(), c.wide ? 852 : 800);
        EXPECT_EQ(g.popReward()->x(), c.middle);
        EXPECT_EQ(g.popImgNotice()->x(), c.middle);
        EXPECT_EQ(g.centerTxt()->x(), c.centre);
        EXPECT_EQ(g.centerTxt()->y(), 240);
        EXPECT_EQ(g.mkSpinner()->x(), c.centre);
        // The text starts 30 to the left of the middle: x is 370 on the design stage and 396 on
        // the wide one.
        EXPECT_EQ(g.mkText()->x() + 30, c.middle);
        // The dim begins far outside the top left corner, so its edge does not show and the touch
        // test further down finds it even at the point 1, 1.
        EXPECT_EQ(g.mkDim()->x(), -900);
        EXPECT_EQ(g.mkDim()->y(), -480);
        EXPECT_DOUBLE_EQ(g.mkDim()->alpha(), 0.1);
        // Any display object can take the message box's place; the root puts it in the holder
        // layer and centres it there, just as it does with PopMsg.
        auto box = std::make_shared<platform::Quad>(10, 10);
        g.setMessageBox(box);
        EXPECT_EQ(box->parent(), g.messageBoxLayer().get());
        EXPECT_EQ(box->x(), c.middle);
        EXPECT_EQ(box->y(), 240);
    }
}

// ---- busy mark ----

TEST_F(GameRootTest, TheBusyMarkTakesEveryTouchWhileShown) {
    Game& g = makeGame();
    // Something touchable on the title screen, and a message box above the popups.
    auto below = std::make_shared<platform::Quad>(800, 480);
    // Being a child of the title screen, this quad lies under the popups, the message box and the
    // dim. It fills the whole stage, so a tap that is not caught higher up must land on it.
    g.intro()->addChild(below);
    auto box = std::make_shared<platform::Quad>(200, 100);
    // The pivot is half the size of 200 by 100, so once the root has placed the box at the stage's
    // middle it covers x 300 to 500 and y 190 to 290. The tap at 400, 240 hits it, while the one
    // at 100, 100 passes it and reaches the quad below.
    box->setPivotX(100);
    box->setPivotY(50);
    g.setMessageBox(box);
    int belowTouches = 0, boxTouches = 0;
    below->addEventListener(platform::TouchEvent::TOUCH, [&](platform::Event&) { ++belowTouches; });
    box->addEventListener(platform::TouchEvent::TOUCH, [&](platform::Event&) { ++boxTouches; });

    // This first round proves that both quads do hear taps; without it the zeros under the busy
    // mark would prove nothing. The counts are compared with zero only, so the number of touch
    // events in one tap does not matter.
    stage().tap(100, 100);
    stage().tap(400, 240);
    EXPECT_GT(belowTouches, 0);
    EXPECT_GT(boxTouches, 0);

    g.showMk();
    // Set back after the mark is up, so that only touches made under it are counted.
    belowTouches = boxTouches = 0;
    // Two opposite corners and the middle, where the message box lies. The point 799, 479 is the
    // last whole one on an 800 by 480 stage.
    for (const auto& point : {platform::Point{1, 1}, platform::Point{400, 240}, platform::Point{799, 479}}) {
        EXPECT_EQ(stage().stage().hitTest(point), g.mkDim().get());
        stage().tap(point.x, point.y);
    }
    EXPECT_EQ(belowTouches, 0);
    EXPECT_EQ(boxTouches, 0);

    g.hideMk();
    // Hiding the mark must give the touches back at once: no frame runs between the two calls.
    stage().tap(400, 240);
    EXPECT_GT(boxTouches, 0);
}

TEST_F(GameRootTest, TheBusyMarkTurnsWhileShownAndCarriesAText) {
    Game& g = makeGame();
    g.showMk();
    EXPECT_TRUE(g.isMkShown());
    EXPECT_TRUE(g.mkSpinner()->visible());
    EXPECT_FALSE(g.mkText()->visible());
    frame(10);
    // Ten frames give 0.5, so the spinner turns by 0.05 in each frame.
    EXPECT_NEAR(g.mkSpinner()->rotation(), 0.5, 1e-9);
    g.showMk();  // shown twice, still one turn per frame
    frame(10);
    // A second turn handler added by the repeated showMk would add 1.0 in these ten frames and end
    // at 1.5 in place of 1.0.
    EXPECT_NEAR(g.mkSpinner()->rotation(), 1.0, 1e-9);

    g.setMkStr("Searching");
    EXPECT_TRUE(g.mkText()->visible());
    EXPECT_EQ(g.mkText()->text(), "Searching");
    EXPECT_TRUE(g.mkSpinner()->visible());
    g.showMk();  // a new request hides the text
    EXPECT_FALSE(g.mkText()->visible());

    g.hideMk();
    EXPECT_FALSE(g.isMkShown());
    EXPECT_FALSE(g.mkSpinner()->visible());
    // Kept to compare exactly: after hideMk no frame may touch the angle, so the two doubles must
    // be the same and no tolerance is needed.
    const double stopped = g.mkSpinner()->rotation();
    frame(10);
    EXPECT_EQ(g.mkSpinner()->rotation(), stopped);
    // The text alone, as the pre-battle screen shows its progress.
    g.setMkStr("50%");
    // setMkStr on its own brings up the text without the dim, and the dim is what takes the
    // touches while the busy mark is shown.
    EXPECT_TRUE(g.mkText()->visible());
    EXPECT_FALSE(g.mkDim()->visible());
}

// ---- popups and screens by key ----

TEST_F(GameRootTest, PopupsAndScreensAreFoundByTheirKeysAndOtherKeysGiveNone) {
    Game& g = makeGame();
    // Shared by both loops: popup is the object expected for the key, which in the second loop is
    // a screen, and null where the lookup must find nothing.
    struct Case {
        const char* key;
        const DisplayObject* popup;
    };
    // The help and attend popups exist in the root but are not reached by this lookup, so a caller
    // has to be ready for null even with a key that showCustomPopup knows. "Mail" shows that case
    // matters.
    for (const Case c :
         {Case{"top", g.topInter().get()}, Case{"mail", g.popMail().get()}, Case{"quest", g.popQuest().get()},
          Case{"rank", g.popRank().get()}, Case{"vip", g.popVip().get()}, Case{"setup", g.popSetup().get()},
          Case{"talk", nullptr}, Case{"help", nullptr}, Case{"attend", nullptr}, Case{"", nullptr},
          Case{"Mail", nullptr}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(g.getCustomPopup(c.key).get(), c.popup);
    }
    // The title and the stage map are screens of the root too, yet their keys give null here.
    for (const Case c :
         {Case{"game", g.inGame().get()}, Case{"arena", g.inArena().get()},
          Case{"select", g.inSelect().get()}, Case{"selectSub", g.inSelectSub().get()},
          Case{"intro", nullptr}, Case{"stage", nullptr}, Case{"Game", nullptr}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(g.getScreen(c.key).get(), c.popup);
    }
}

// A popup that opens with values takes exactly their types.
template <class... Values>
concept OpensAttendWith = requires(Game& g, Values... values) {
    // The expression only asks whether the call would compile and does not run it. Inside a
    // template a wrong type makes the concept false instead of stopping the build, which is what
    // lets the assertions below test for refused calls.
    g.showAttend(values...);
};
template <class... Values>
concept OpensTopMsgWith = requires(Game& g, Values... values) {
    g.showTopMsg(values...);
};
template <class... Values>
concept OpensNoticeImgWith = requires(Game& g, Values... values) {
    g.showNoticeImgData(values...);
};
// Checked while compiling: a bare number must not turn into the attendance values, nor a single
// string into a notice list, and the notice image needs both of its strings.
static_assert(OpensAttendWith<PopAttend::Args> && !OpensAttendWith<int>);
static_assert(OpensTopMsgWith<std::vector<std::string>> && !OpensTopMsgWith<std::string>);
static_assert(OpensNoticeImgWith<std::string, std::string> && !OpensNoticeImgWith<std::string>);

TEST_F(GameRootTest, ShowCustomPopupOpensThePopupOfItsKey) {
    using Pick = std::function<const DisplayObject*(Game&)>;
    using Open = std::function<void(Game&)>;
    // One way of opening and the popup it must bring up. The popup is given as a function because
    // each case has its own root, which does not exist yet when the table is made; a null function
    // means that nothing may open.
    struct Case {
        const char* key;
        Open open;
        Pick opens;
    };
    // Turns a key into a call with that key and no values. The lambda keeps only the pointer,
    // which is enough because the keys are string literals and live as long as the program.
    auto byKey = [](const char* key) { return [key](Game& g) { g.showCustomPopup(key); }; };
    // The table's lambdas hold attend and notice by reference, so both must stay declared before
    // the table and outlive the loop over it.
    const PopAttend::Args attend{7, {10, 10, 20, 20, 50}, 20, 5};
    const std::vector<std::string> notice{TopMsgBar::DESC_QUEST, "Clear quest!!\nFirst Win"};
    // A key can stand here more than once, because what comes with it decides the result: "topMsg"
    // opens the bar with a notice and opens nothing without one.
    const std::vector<Case> cases = {
        {"setup", byKey("setup"), [](Game& g) { return g.popSetup().get(); }},
        {"rank", byKey("rank"), [](Game& g) { return g.popRank().get(); }},
        {"vip", byKey("vip"), [](Game& g) { return g.popVip().get(); }},
        {"help", [](Game& g) { g.showHelp("vip"); }, [](Game& g) { return g.popHelp().get(); }},
        {"help", byKey("help"), [](Game& g) { return g.popHelp().get(); }},
        {"quest", byKey("quest"), [](Game& g) { return g.popQuest().get(); }},
        {"mail", byKey("mail"), [](Game& g) { return g.popMail().get(); }},
        {"attend", [&](Game& g) { g.showAttend(attend); }, [](Game& g) { return g.popAttend().get(); }},
        {"notice_img_data", [](Game& g) { g.showNoticeImgData("event.png", "shop"); },
         [](Game& g) { return g.popImgNotice().get(); }},
        {"topMsg", [&](Game& g) { g.showTopMsg(notice); }, [](Game& g) { return g.topMsgBar().get(); }},
        {"topMsg", [&](Game& g) { g.showCustomPopup("topMsg", notice); },
         [](Game& g) { return g.topMsgBar().get(); }},
        // A notice means nothing to the other keys: they open as without one.
        {"setup", [&](Game& g) { g.showCustomPopup("setup", notice); },
         [](Game& g) { return g.popSetup().get(); }},
        // Keys no popup answers, and keys whose popups need values given none, open nothing.
        {"newgame", byKey("newgame"), nullptr},
        {"list", byKey("list"), nullptr},
        {"top", byKey("top"), nullptr},
        {"topMsg", byKey("topMsg"), nullptr},
        {"attend", byKey("attend"), nullptr},
        {"attend", [&](Game& g) { g.showCustomPopup("attend", notice); }, nullptr},
        {"notice_img_data", byKey("notice_img_data"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Game& g = makeGame();
        // Looked up before the call; the pointer stays valid because the root's popups are built
        // once and opening shows them without building new ones.
        const DisplayObject* opens = c.opens ? c.opens(g) : nullptr;
        c.open(g);
        // All children are walked, not just the expected popup, so a call that also opens
        // something else fails too.
        for (int i = 0; i < g.numChildren(); ++i) {
            const DisplayObject* child = g.getChildAt(i);
            // The title screen is on show; the message box's holder is always there.
            if (child == g.intro().get() || child == g.messageBoxLayer().get()) continue;
            // The VIP popup brings the top bar above it, in its back mode.
            if (std::string_view(c.key) == "vip" && child == g.topInter().get()) {
                // Without this exception the top bar would fail the check below, as the popup
                // expected for this key is the VIP one.
                EXPECT_TRUE(child->visible());
                continue;
            }
            // Where nothing may open, opens is null and equals no child, so every child that gets
            // this far must be hidden.
            EXPECT_EQ(child->visible(), child == opens) << i;
        }
    }
}

TEST_F(GameRootTest, PopupArgumentsArePassedOn) {
    Game& g = makeGame();
    g.showHelp("rank");
    EXPECT_EQ(g.popHelp()->topic(), "rank");
    // Opening the help by its key alone must clear the topic left by the call before, or the old
    // "rank" page would come up again.
    g.showCustomPopup("help");
    EXPECT_EQ(g.popHelp()->topic(), "");
    g.showAttend(PopAttend::Args{12, {5, 5, 10, 10, 30}, 5, 3});
    EXPECT_EQ(g.popAttend()->args().days, 12);
    EXPECT_EQ(g.popAttend()->args().amounts, (std::vector<int>{5, 5, 10, 10, 30}));
    EXPECT_EQ(g.popAttend()->args().event, 3);
    g.showNoticeImgData("a.png", "vip");
    EXPECT_EQ(g.popImgNotice()->current(), (std::pair<std::string, std::string>{"a.png", "vip"}));
    // A notice on show keeps the screen: the next one waits for its close.
    g.showNoticeImgData("b.png", "");
    EXPECT_EQ(g.popImgNotice()->current(), (std::pair<std::string, std::string>{"a.png", "vip"}));
    // The count covers the waiting notices only, not the one on show: with a.png shown and b.png
    // waiting it is 1.
    EXPECT_EQ(g.popImgNotice()->pending(), 1u);
    // Closing the first notice brings up the next within the same call, with no frame in between,
    // and takes it off the waiting list.
    g.popImgNotice()->hide();
    EXPECT_EQ(g.popImgNotice()->current(), (std::pair<std::string, std::string>{"b.png", ""}));
    EXPECT_EQ(g.popImgNotice()->pending(), 0u);
    EXPECT_EQ(g.popImgNotice()->closeSound(), "SOUND_CLICK_S");
}

TEST_F(GameRootTest, GotoMainMenuClosesTheSidePopupsAndShowsTheMainPanel) {
    Game& g = makeGame();
    completeChange("introToSelect");
    completeChange("selectToGame");
    // Starting from the shop panel makes the return to the main panel a real change that the test
    // can see.
    g.inGame()->setInterface(InGame::INTER_SHOP, "select_gold");
    // Mail is opened with the four side popups to show that only those four are closed.
    for (const char* key : {"setup", "rank", "vip", "help", "mail"}) g.showCustomPopup(key);
    g.gotoMainMenu();
    EXPECT_FALSE(g.popSetup()->visible());
    EXPECT_FALSE(g.popRank()->visible());
    EXPECT_FALSE(g.popVip()->visible());
    EXPECT_FALSE(g.popHelp()->visible());
    EXPECT_TRUE(g.popMail()->visible());  // not a side popup
    EXPECT_EQ(g.inGame()->getNowInter(), InGame::INTER_MAIN);
    // Away from the base screen the view is left as it was.
    g.inGame()->setInterface(InGame::INTER_SHOP, "select_gold");
    // The shop panel is set before leaving the base screen, so the last check would notice a
    // gotoMainMenu that resets the panel from another screen.
    completeChange("gameToStage");
    g.gotoMainMenu();
    EXPECT_EQ(g.inGame()->getNowInter(), InGame::INTER_SHOP);
}

TEST_F(GameRootTest, TheTopBarAndTheBannerAreReachedThroughTheRoot) {
    Game& g = makeGame();
    g.showTopInter(false, 1);
    EXPECT_TRUE(g.topInter()->visible());
    EXPECT_EQ(g.topInter()->mode(), 1);
    g.showTopInter(true);
    EXPECT_EQ(g.topInter()->mode(), 1);  // -1 keeps the mode
    // The animated showing begins at the hidden position even though the bar was already in place,
    // then needs 18 frames to come down to 0.
    EXPECT_EQ(g.topInter()->y(), TopInter::HIDDEN_Y);
    frame(18);
    EXPECT_EQ(g.topInter()->y(), 0);
    g.hideTopInter(true);
    // Hiding takes the same 18 frames. The bar has to stay visible through frame 17 and go only at
    // the end, or the slide would not be seen.
    frame(17);
    EXPECT_TRUE(g.topInter()->visible());
    frame(1);
    EXPECT_FALSE(g.topInter()->visible());
    g.showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
    EXPECT_TRUE(g.centerTxt()->visible());
}

TEST_F(GameRootTest, TheHouseAdBannerLiesOnTopOfEverything) {
    Game& g = makeGame();
    auto banner = std::make_shared<platform::Quad>(100, 50);
    g.setHouseAdBanner(banner);
    EXPECT_EQ(g.getChildAt(g.numChildren() - 1), banner.get());
    auto other = std::make_shared<platform::Quad>(100, 50);
    g.setHouseAdBanner(other);
    // Setting another banner takes the old one off the root. The test's own pointer keeps the old
    // quad alive, so its parent can still be asked for.
    EXPECT_EQ(banner->parent(), nullptr);
    EXPECT_EQ(g.getChildAt(g.numChildren() - 1), other.get());
}

TEST_F(GameRootTest, TheRootServesTheQuestEngine) {
    Game& g = makeGame();
    // The calls go through the interface the quest engine uses, so they check the overrides behind
    // it and not just the root's own methods of the same names.
    QuestRoot& root = g;
    // The first entry names the kind of notice and the second is the text; only the second ends up
    // in the bar.
    root.showCustomPopup(std::string(QuestMgr::TOP_MSG),
                         {std::string(QuestMgr::DESC_QUEST), "Clear quest!!\nFirst Win"});
    EXPECT_TRUE(g.topMsgBar()->visible());
    EXPECT_EQ(g.topMsgBar()->text(), "Clear quest!!\nFirst Win");
    root.showMessage("buy_max_slot");
    EXPECT_TRUE(PopMsg::getInstance().visible());
    EXPECT_EQ(PopMsg::getInstance().type(), "buy_max_slot");
    // Clears what earlier steps may have played, so that the count of 1 belongs to the call below.
    sound().clearLog();
    root.playSound(SoundMgr::SOUND_DEV_UPG);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_DEV_UPG), 1);
    // The base screen's mark follows the quests only while the screen is drawn.
    root.updateQuestNewMark();
    EXPECT_FALSE(g.inGame()->questNewMark());
}

// ---- a long run ----

TEST_F(GameRootTest, TwoHundredChangesBackAndForthLeaveNoTexturesOrObjectsBehind) {
    Game& g = makeGame();
    completeChange("introToSelect");
    completeChange("selectToGame");
    // Makes one screen change the way a player would: load the textures of the screen being left,
    // start an animation over it, then go and wait for the end. Leaving while something is still
    // running is the case most likely to leave objects or tweens behind.
    auto visit = [&](const char* id, bool toStage) {
        // What each screen draws from, as its drawing will.
        if (toStage) {
            Assets::getGame();
            Assets::getGame2();
            Assets::getShop();
            Assets::getEqp(0);
        } else {
            Assets::getStage();
            Assets::getStage2();
        }
        // The settings borrow the shared background with its animation; the banner runs on.
        if (toStage)
            g.showCustomPopup("setup");
        else
            g.showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
        navigate(id);
        // The base screen draws for 0.7 s, the stage map for 0.2 s.
        frame(toStage ? 52 : 90);
        // An ASSERT inside a lambda returns from the lambda only. A change that is still running
        // is recorded as a failure, but the rounds go on.
        ASSERT_FALSE(g.isChanging());
    };
    // One round first, so that everything made once for the run exists.
    visit("gameToStage", true);
    visit("stageToGame", false);
    frame(200);  // the banner has gone by
    // The starting counts are taken on the base screen, after a full round and with the banner
    // gone. The final counts are taken in the same state, so any difference was left by the rounds
    // between.
    const long textures = platform::TextureBase::liveCount();
    const long objects = platform::DisplayObject::liveCount();
    const int pending = platform::Tween::pendingCount();
    // Each round makes two changes, 200 in all, so even one object lost per round would show as a
    // difference of 100.
    for (int round = 0; round < 100; ++round) {
        visit("gameToStage", true);
        visit("stageToGame", false);
    }
    frame(200);
    EXPECT_EQ(g.getNowScreen(), "Game");
    EXPECT_EQ(platform::TextureBase::liveCount(), textures);
    EXPECT_EQ(platform::DisplayObject::liveCount(), objects);
    EXPECT_EQ(platform::Tween::pendingCount(), pending);
    // The list must hold the base music exactly once; stage music still running, or a second copy
    // of the base music, would add an entry.
    EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{"BGM_BASE"});
}

}  // namespace
