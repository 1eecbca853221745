/*
 * Steps the base screen frame by frame and checks its drawing, entrance, view switches, camera
 * moves, shakes, departures and tutorial entry. The fixture's enterBase goes as far as the drawn
 * screen with its menus still away, while enterToMenus goes on until the buttons answer, so a test
 * picks the stage it starts from. Durations are counted in frames at 60 a second, which makes 30
 * frames half a second. The managers are singletons whose state outlives a case, so several loops
 * call TearDown and SetUp between their cases.
 */
#include <cmath>
#include <functional>

#include "game/screens/BaseTestEnv.hpp"
#include "gameManager/EqpMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/InterBg.hpp"
#include "objects/StatusSp.hpp"
#include "platform/display/Quad.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopVip.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

class InGameTest : public BaseTestEnv {
  protected:
    // Loops that call SetUp again themselves pass through here too, so each of their cases starts
    // in English once more.
    void SetUp() override {
        BaseTestEnv::SetUp();
        Lang::set("en");
    }
    // Asks the screen for its world at each call instead of keeping a reference, because a visit
    // draws the screen anew. Use it only once the screen is drawn.
    platform::Sprite& world() { return *base().world(); }
};

// ---- drawing and the entrance ----

TEST_F(InGameTest, DrawsInEightStepsATenthOfASecondApartThenEnters) {
    // Holds each loading text once, in order of appearance. Eight steps of 0.1 s take 48 frames,
    // so the 50 passes below just cover them.
    std::vector<std::string> reports;
    base().initialize();
    for (int f = 0; f < 50; ++f) {
        // Read before the frame is run, so that the text left by initialize itself is caught as
        // the first entry.
        const std::string text = game().interLoading()->loadingStr();
        // The empty test has to come first, as back() on an empty vector is undefined.
        if (reports.empty() || reports.back() != text) reports.push_back(text);
        frame();
    }
    // The last step reports "90%" and enters in the same frame, which then shows "100%".
    EXPECT_EQ(reports, (std::vector<std::string>{"10%", "20%", "30%", "40%", "60%", "70%", "80%", "100%"}));
    // An assertion that ends the test, because the checks below reach into menus and quads that
    // need a drawn screen.
    ASSERT_TRUE(base().isDrawn());
    EXPECT_TRUE(base().visible());
    // Entered: the world zoomed in, the menus and the top bar away until the entrance's event.
    EXPECT_DOUBLE_EQ(world().x(), InGame::BG_OX());
    EXPECT_DOUBLE_EQ(world().y(), InGame::BG_OY);
    EXPECT_DOUBLE_EQ(world().scaleX(), InGame::WORLD_ENTRY_SCALE);
    EXPECT_FALSE(base().leftMenuSp()->visible());
    EXPECT_FALSE(base().rightMenuSp()->visible());
    EXPECT_FALSE(base().botMenuSp()->visible());
    EXPECT_FALSE(bar().visible());
    // No view is chosen by drawing alone; the name stays empty until the menus are brought in.
    EXPECT_EQ(base().getNowInter(), "");
    // Mend: the bottom stat panel is hidden from its making on.
    EXPECT_FALSE(base().botStatus()->visible());
    EXPECT_FALSE(base().lightMaskQuad()->visible());
    EXPECT_FALSE(base().button("drawEvtBtn")->visible());
    EXPECT_EQ(base().boxTimeText(), "00:00:00");
    EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{SoundMgr::BGM_BASE});
    EXPECT_EQ(plays(SoundMgr::SOUND_BASE_IN), 1);
}

TEST_F(InGameTest, TheEntrancesStageInBringsMenusBarAndStatusInAndTheButtonsHalfASecondLater) {
    enterBase();
    // Stays at -1 if the menus never come within 90 frames, which then fails the range check below
    // instead of looping on.
    int shownAt = -1;
    for (int f = 1; f <= 90 && shownAt < 0; ++f) {
        frame();
        if (base().interfaceShown()) shownAt = f;
    }
    // The skeleton sends "stage_in" 1.2 s into the entrance.
    EXPECT_NEAR(shownAt, STAGE_IN_FRAMES, 2);
    EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN);
    EXPECT_TRUE(bar().visible());
    EXPECT_EQ(bar().mode(), 0);
    EXPECT_FALSE(bar().armed()) << "the bar answers once its slide is over";
    EXPECT_FALSE(base().inputArmed());
    EXPECT_EQ(base().topStatus()->kind(), TopStatusSp::STATUS_DUZI);
    // A negative x means the left menu is still on its way in from beyond the left edge, though
    // the view already counts as shown.
    EXPECT_LT(base().leftMenuSp()->x(), 0);
    // These 18 frames are the 0.3 s of the bar's slide. The 12 further down complete the 30 after
    // which the menu buttons answer, so the bar is armed earlier than the menus.
    frame(18);
    EXPECT_TRUE(bar().armed());
    EXPECT_DOUBLE_EQ(bar().y(), 0);
    frame(12);
    EXPECT_TRUE(base().inputArmed());
    EXPECT_DOUBLE_EQ(world().scaleX(), 1);
    EXPECT_DOUBLE_EQ(base().leftMenuSp()->x(), 0);
    EXPECT_DOUBLE_EQ(base().rightMenuSp()->x(), 0);
    EXPECT_DOUBLE_EQ(base().botMenuSp()->y(), 0);
    EXPECT_DOUBLE_EQ(base().topStatus()->alpha(), 1);
    // The same event again (armour going on replays the entrance) changes nothing.
    base().showInterface();
    EXPECT_TRUE(base().inputArmed());
}

TEST_F(InGameTest, TheMosasaurusStandsThirtyFurtherRight) {
    for (int index : {0, 4}) {
        SCOPED_TRACE(index);
        // The chosen dinobot is set before the entry, so each index needs a fresh game and a visit
        // of its own.
        TearDown();
        SetUp();
        DataMgr::getInstance().setUserDuzi(index);
        enterBase();
        // Codes count from one and indexes from zero, so index 4 is D0005.
        EXPECT_EQ(base().duziCode(), index == 4 ? "D0005" : "D0001");
        EXPECT_DOUBLE_EQ(base().duziActor()->x(), InGame::DUZI_OX + (index == 4 ? 30 : 0));
        EXPECT_DOUBLE_EQ(base().duziActor()->y(), InGame::DUZI_OY);
        EXPECT_EQ(base().duziActor()->parent(), base().world());
    }
}

// Mend: the menus never wait on the skeleton's event alone.
TEST_F(InGameTest, WithoutStageInTheMenusComeInAfterTheBoundWithAWarning) {
    enterBase();
    // Without its game the actor has nobody to pass the skeleton's event to, which leaves the time
    // bound as the only way in for the menus.
    base().duziActor()->setGame(nullptr);
    // Stops one frame short of the bound, so that the single frame afterwards pins the moment
    // exactly.
    frame(static_cast<int>(InGame::STAGE_IN_BOUND * 60) - 1);
    EXPECT_FALSE(base().interfaceShown());
    frame(1);
    EXPECT_TRUE(base().interfaceShown());
    EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN);
    int warned = 0;
    // The comparison adds 1 for each matching line, so a warning repeated on later frames would
    // show up as a count above one.
    for (const auto& line : log()) warned += line.find("no \"stage_in\"") != std::string::npos;
    EXPECT_EQ(warned, 1);
}

TEST_F(InGameTest, TheEventOnAnotherScreenChangesNothingHere) {
    enterToMenus();
    navigate("gameToSelect");
    frame(40);
    ASSERT_EQ(game().getNowScreen(), "Select");
    // Plays the part of an event arriving late, when the menus it would show have been freed.
    base().showInterface();
    EXPECT_FALSE(base().isDrawn());
    EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN) << "kept as it was when the screen was left";
}

// ---- views, their buttons, the top bar's modes and the camera ----

TEST_F(InGameTest, EachMenuButtonOpensItsViewAndBackReturnsToTheMainView) {
    enterToMenus();
    struct Case {
        const char* button;
        const char* view;
        const char* tab;  // the shop's tab, "" for the other views
        double worldX;    // where the camera goes
        bool actorShown;
        bool backdrop;
    };
    const double ox = InGame::BG_OX();
    const std::vector<Case> cases = {
        {"eqpBtn", InGame::INTER_EQP, "", ox - 200, true, false},
        {"devBtn", InGame::INTER_DEV, "", ox, false, true},
        {"shopBtn", InGame::INTER_SHOP, GameShopInter::SELECT_GOLD, ox, false, true},
        {"eqpBuyBtn", InGame::INTER_SHOP, GameShopInter::SELECT_DRAW_E, ox, false, true},
        {"freeBtn", InGame::INTER_SHOP, GameShopInter::SELECT_FREE, ox, false, true},
        {"boxBtn", InGame::INTER_SHOP, GameShopInter::SELECT_PACK, ox, false, true},
    };
    // The cases share one visit. Each pass must therefore end in the main view with the buttons
    // armed, or the next tap would find nothing that answers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied for each case, so that the counts of one close sound and one return sound belong
        // to this pass alone.
        sound().clearLog();
        tapButton(c.button);
        frame(30);
        EXPECT_EQ(base().getNowInter(), c.view);
        EXPECT_EQ(bar().mode(), 1);
        EXPECT_TRUE(bar().visible());
        EXPECT_FALSE(base().inputArmed());
        EXPECT_DOUBLE_EQ(world().x(), c.worldX);
        EXPECT_EQ(base().duziActor()->visible(), c.actorShown);
        const auto& backdrop = game().getInterBg();
        // The backdrop is shared between screens, so being visible proves nothing by itself: it
        // must also hang on this screen.
        EXPECT_EQ(backdrop->parent() == &base() && backdrop->visible(), c.backdrop);
        if (std::string(c.tab).empty()) {
            // One side is made a std::string so that the characters are compared; two plain char
            // pointers would compare addresses.
            EXPECT_EQ(c.view == std::string(InGame::INTER_EQP) ? base().getEqpInter()->isShown()
                                                               : base().getDevInter()->isShown(),
                      true);
        } else {
            EXPECT_TRUE(base().getShopInter()->isShown());
            EXPECT_EQ(base().getShopInter()->nowTab(), c.tab);
        }
        // Back in mode 1: the main view, mode 0, the close sound, the menus armed again.
        tapOn(bar().mainRealBtn());
        EXPECT_EQ(base().getNowInter(), InGame::INTER_MAIN);
        EXPECT_EQ(bar().mode(), 0);
        EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
        EXPECT_EQ(plays(SoundMgr::SOUND_BASE_BACK), 1);
        // Half a second for the arming and the camera's way back, and one frame to spare.
        frame(31);
        EXPECT_TRUE(base().inputArmed());
        EXPECT_DOUBLE_EQ(world().x(), ox);
        EXPECT_FALSE(game().getInterBg()->visible());
        EXPECT_FALSE(base().getShopInter()->isShown());
    }
    // The same view again changes nothing.
    base().setInterface(InGame::INTER_MAIN);
    // A real switch disarms the buttons first, as the checks in the loop show, so buttons that
    // still answer mean that no switch was begun.
    EXPECT_TRUE(base().inputArmed());
}

TEST_F(InGameTest, TheLeftButtonsOpenTheirPopups) {
    enterToMenus();
    tapButton("vipBtn");
    EXPECT_TRUE(game().popVip()->visible());
}

TEST_F(InGameTest, TheShakeTablesAreTheDampedSwingsAndTheJolts) {
    const auto& row = InGame::shakeTable(InGame::SHAKE_ROW);
    const auto& col = InGame::shakeTable(InGame::SHAKE_COL);
    const auto& out = InGame::shakeTable(InGame::SHAKE_OUT);
    // The sizes are asserted before the fixed indexes below are read. The 41 entries of the jolts
    // are 20 jolts of two frames each and one entry at rest.
    ASSERT_EQ(row.size(), 63u);
    ASSERT_EQ(col.size(), 63u);
    ASSERT_EQ(out.size(), 41u);
    // Four straight swings, each with a smaller step: down by 5.5 from 11.5 to -10.5, up by 3.35
    // to 6.25, down by 2.15 to -4.5, then up by 0.9 towards zero. They fill entries 0 to 18, and
    // entries 19 to 62 are rest.
    const std::vector<double> swing = {11.5, 6,    0.5,  -5,    -10.5, -7.15, -3.8, -0.45, 2.9, 6.25,
                                       4.1,  1.95, -0.2, -2.35, -4.5,  -3.6,  -2.7, -1.8,  -0.9};
    for (std::size_t i = 0; i < row.size(); ++i) {
        const double expected = i < swing.size() ? swing[i] : 0;
        // Compared exactly, not within a tolerance, so a table summed up step by step could fail
        // through rounding.
        EXPECT_EQ(row[i][0], expected) << i;
        EXPECT_EQ(row[i][1], 0) << i;
        EXPECT_EQ(col[i][1], expected) << i;
        EXPECT_EQ(col[i][0], 0) << i;
    }
    // Each jolt held for two frames, then rest.
    EXPECT_EQ(out[0], (std::array<double, 2>{-7, 8}));
    EXPECT_EQ(out[1], (std::array<double, 2>{-7, 8}));
    EXPECT_EQ(out[2], (std::array<double, 2>{-1, -1.5}));
    EXPECT_EQ(out[38], (std::array<double, 2>{0, 2}));
    EXPECT_EQ(out[39], (std::array<double, 2>{0, 2}));
    EXPECT_EQ(out[40], (std::array<double, 2>{0, 0}));
    // An index without a shake gives an empty table, so callers can ask for it without a range
    // error.
    EXPECT_TRUE(InGame::shakeTable(0).empty());
}

TEST_F(InGameTest, AnArmourShakeRunsItsTableFromItsStartThenTheCameraGoesToTheEquipment) {
    enterToMenus();
    base().setInterface(InGame::INTER_EQP);
    frame(31);
    // Taken after the camera has settled at the equipment. Every offset is added to this start and
    // not to the previous frame's place, so errors cannot pile up.
    const double sx = world().x();
    const double sy = world().y();
    base().shake(InGame::SHAKE_COL);
    const auto& table = InGame::shakeTable(InGame::SHAKE_COL);
    // One entry is used per frame, starting with entry 0 in the first frame after the call.
    for (std::size_t i = 0; i < table.size(); ++i) {
        frame();
        ASSERT_DOUBLE_EQ(world().y(), sy + table[i][1]) << i;
        ASSERT_DOUBLE_EQ(world().x(), sx) << i;
    }
    // The frame after the last entry ends the shake: the index falls back to -1 and the world is
    // at its start again.
    frame();
    EXPECT_EQ(base().shakeIndex(), -1);
    EXPECT_DOUBLE_EQ(world().y(), sy);
    EXPECT_TRUE(platform::Tween::isTweening(base().world()->shared_from_this()) ||
                world().x() == InGame::BG_OX() - 200);
    // moveBg stops a running shake where it is.
    base().shake(InGame::SHAKE_ROW);
    // Three frames in, the row shake has applied entry 2, an offset of 0.5, so the world is off
    // its start when the move comes.
    frame(3);
    base().moveBg(InGame::POS_DRAW);
    EXPECT_EQ(base().shakeIndex(), -1);
    // No frame runs after the call, so this position is set at once and not slid to.
    EXPECT_DOUBLE_EQ(world().x(), InGame::BG_OX());
}

TEST_F(InGameTest, TheCameraPositionsFollowTheDinobotsArmourPoints) {
    enterToMenus();
    struct Case {
        const char* position;
        const char* part;
    };
    for (const Case& c :
         {Case{InGame::POS_HEAD, "H"}, Case{InGame::POS_BODY, "B"}, Case{InGame::POS_LEG, "L"}}) {
        SCOPED_TRACE(c.position);
        // Looked up by dinobot and part, and asserted because the first point is read through it
        // below.
        const auto points = DuziMgr::getDuziEqpPos(base().duziCode(), c.part);
        ASSERT_TRUE(points);
        // The loop goes from one part straight to the next. The target is still the resting place
        // plus the point, so it does not depend on where the camera was before.
        base().moveBg(c.position);
        frame(30);
        EXPECT_DOUBLE_EQ(world().x(), InGame::BG_OX() + (*points)[0].x);
        EXPECT_DOUBLE_EQ(world().y(), InGame::BG_OY + (*points)[0].y);
    }
    base().moveBg(InGame::POS_DEFAULT);
    frame(30);
    EXPECT_DOUBLE_EQ(world().x(), InGame::BG_OX());
    EXPECT_DOUBLE_EQ(world().scaleX(), 1) << "moveBg leaves the scale alone";
}

// ---- into battle ----

TEST_F(InGameTest, TheBattleButtonsLeaveAtOnePointSevenSecondsForTheirRoads) {
    struct Case {
        const char* button;
        const char* change;
        std::string_view battleType;
    };
    for (const Case& c : {Case{"startBtn", "gameToStage", ArenaMgr::BTYPE_1ON1},
                          Case{"arenaBtn", "gameToSelectSub", ArenaMgr::BTYPE_2ON2}}) {
        SCOPED_TRACE(c.button);
        // Each case ends with the screen on its way out, so the next one needs a new game.
        TearDown();
        SetUp();
        enterToMenus();
        sound().clearLog();
        tapButton(c.button);
        EXPECT_EQ(ArenaMgr::getInstance().getBType(), c.battleType);
        EXPECT_EQ(plays(SoundMgr::SOUND_START), 1);
        EXPECT_FALSE(bar().visible());
        EXPECT_FALSE(base().inputArmed());
        EXPECT_EQ(base().shakeIndex(), 1) << "the jolts began";
        // A dinobot without its three armour pieces walks off.
        frame(33);
        EXPECT_EQ(base().duziActor()->getNowAni(), AniMgr::ANI_WALK);
        // Brings the frames run since the tap to 101. At 60 a second 1.7 s are 102 frames, so the
        // change must come with the very next one.
        frame(101 - 33);
        // The one change recorded so far is the fixture's way into the base, which shows that the
        // screen has not left early.
        EXPECT_TRUE(changes().size() == 1 && changes()[0] == "selectToGame");
        frame(1);
        ASSERT_EQ(changes().size(), 2u);
        EXPECT_EQ(changes()[1], c.change);
    }
}

// ---- leaving ----

TEST_F(InGameTest, LeavingFreesTheScreenButNotTheSharedActorOrBackdrop) {
    enterToMenus();
    base().setInterface(InGame::INTER_DEV);
    frame(31);
    const auto actor = base().duziActor();
    const auto& backdrop = game().getInterBg();
    // Makes sure that the backdrop really was borrowed, otherwise its survival below would prove
    // nothing.
    ASSERT_EQ(backdrop->parent(), &base());
    // Back to the main view, and away before its buttons are armed.
    base().setInterface(InGame::INTER_MAIN);
    // No frame has run since the switch, so the half second until the buttons are armed is still
    // pending when the screen is freed.
    navigate("gameToStage");
    // The stage map draws in three steps 0.1 s apart.
    frame(52);
    ASSERT_EQ(game().getNowScreen(), "Stage");
    EXPECT_FALSE(base().isDrawn());
    EXPECT_FALSE(base().inputArmed()) << "the pending arming never reached the freed buttons";
    EXPECT_FALSE(actor->destroyed());
    // The actor belongs to the cache and is only lent to the world, so leaving has to take it out
    // without destroying it.
    EXPECT_EQ(actor->parent(), nullptr);
    EXPECT_EQ(AniMgr::getInstance().getNowDuzi(), actor) << "the cache keeps the one actor";
    // The backdrop may stay until another screen borrows it; apart from that no child may be left.
    EXPECT_EQ(base().numChildren(), backdrop->parent() == &base() ? 1 : 0);
    EXPECT_EQ(base().button("startBtn"), nullptr);
    // Every visit draws again.
    navigate("stageToGame");
    // The frames for drawing, then those until the skeleton's event, then the half second for
    // arming with one to spare.
    frame(ENTRY_FRAMES + STAGE_IN_FRAMES + 31);
    EXPECT_TRUE(base().inputArmed());
    EXPECT_EQ(base().duziActor(), actor);
}

// ---- the tutorial ----

TEST_F(InGameTest, TheTutorialSkipsTheFirstVisitAndItsHandOffsGoOnAsOutsideIt) {
    DataMgr::getInstance().setTuto(true);
    enterToMenus();
    EXPECT_TRUE(base().tutoFlag());
    EXPECT_TRUE(base().firstPopPending()) << "tutorial entries do not use it up";
    // A first visit would have sent its requests by now, so none at all confirms that it was
    // skipped.
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_FALSE(base().handOffToTutorial()) << "no dialogue exists: the screens go on";
    // Asked twice so that the count below can show that the warning is written on the first call
    // only.
    EXPECT_FALSE(base().handOffToTutorial());
    int warned = 0;
    for (const auto& line : log()) warned += line.find("tutorial") != std::string::npos;
    EXPECT_EQ(warned, 1);
    // The next entry outside the tutorial does the first visit.
    DataMgr::getInstance().setTuto(false);
    completeChange("gameToSelect");
    enterBase();
    EXPECT_FALSE(base().tutoFlag());
    EXPECT_FALSE(base().handOffToTutorial());
    EXPECT_FALSE(base().firstPopPending());
    // The balance refresh and the check-in, then the start quest's clear from the quest checks.
    EXPECT_EQ(flags(), (std::vector<std::string>{"upjewel", "attend", "update_quest"}));
}

}  // namespace
