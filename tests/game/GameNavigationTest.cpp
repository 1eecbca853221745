/*
 * Drives the root Game through its screen changes and checks what happens on which frame. A test
 * reaches a starting screen, sends a change id such as gameToStage, steps frames and reads the
 * result from the game, the Assets and AniMgr stores and the counted sounds. Where the order
 * matters, a Timeline compares the state after each frame with the one before and turns the
 * differences into a list of steps. The later tests cover changes parked for an interstitial,
 * changes that wait behind a running one, and ids that lead nowhere. Frame numbers assume 60
 * frames a second, so 0.2 s is 12 frames.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/RootTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "screens/InSelect.hpp"
#include "screens/InSelectSub.hpp"
#include "screens/InStage.hpp"
#include "screens/Intro.hpp"
#include "ui/InterLoading.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopQuest.hpp"
#include "ui/PopRank.hpp"
#include "ui/PopSetup.hpp"
#include "ui/PopVip.hpp"
#include "ui/TopInter.hpp"

namespace {

using Step = std::pair<int, std::string>;
using Steps = std::vector<Step>;

/// Watches the root frame by frame and writes down, with the frame it happened in (counted
/// from the request), each screen drawn or freed, each atlas freed, the overlay coming and
/// going, the change sound, every stop of all sound and every change of the current screen.
class Timeline {
  public:
    // The counters come in as functions because the plays and stops are counted by the fixture,
    // which Timeline does not know. It keeps a reference to the game, so it must not be used after
    // that game is torn down.
    Timeline(Game& game, std::function<int()> interloads, std::function<int()> stopAlls)
        : mGame(game), mInterloads(std::move(interloads)), mStopAlls(std::move(stopAlls)) {
        // The lambdas use the game parameter and not a member, so they refer to the Game object
        // itself and do not depend on where this Timeline lives.
        mScreens = {{{"Intro", [&] { return game.intro()->isDrawn(); }},
                     {"InSelect", [&] { return game.inSelect()->isDrawn(); }},
                     {"InSelectSub", [&] { return game.inSelectSub()->isDrawn(); }},
                     {"InGame", [&] { return game.inGame()->isDrawn(); }},
                     {"InStage", [&] { return game.inStage()->isDrawn(); }},
                     {"InArena", [&] { return game.inArena()->isDrawn(); }}}};
        // This first reading is the baseline: what is already drawn, built or played gives no
        // step. It must follow the filling of mScreens, which read calls through.
        read(mLast);
    }

    // Steps of one frame are written in the fixed order of these blocks: screens, atlases, change
    // sounds, stops, overlay, current screen. Expected lists have to follow that order, which says
    // nothing about what happened first within the frame.
    void sample(int frame) {
        State now;
        read(now);
        // Only the states at two samples are compared, so a screen disposed and drawn again
        // between them leaves no step.
        for (std::size_t i = 0; i < mScreens.size(); ++i)
            if (now.drawn[i] != mLast.drawn[i])
                mSteps.emplace_back(frame, (now.drawn[i] ? "initialize " : "dispose ") + mScreens[i].first);
        for (int a = 0; a < Assets::ATLAS_COUNT; ++a)
            if (mLast.atlases[a] && !now.atlases[a])
                mSteps.emplace_back(frame, "free " + Assets::atlasName(Assets::AtlasId(a)));
        // One step is written for each play since the last sample, so a sound started twice in one
        // frame appears twice.
        for (int n = mLast.interloads; n < now.interloads; ++n) mSteps.emplace_back(frame, "SOUND_INTERLOAD");
        for (int n = mLast.stopAlls; n < now.stopAlls; ++n) mSteps.emplace_back(frame, "stopAll");
        if (now.overlay != mLast.overlay)
            mSteps.emplace_back(frame, now.overlay ? "overlay" : "overlay gone");
        if (now.screen != mLast.screen) mSteps.emplace_back(frame, "now " + now.screen);
        // Makes this sample the baseline of the next, so a change is reported once.
        mLast = now;
    }

    const Steps& steps() const { return mSteps; }

  private:
    // One reading of everything that is watched. A new thing to watch needs a field here, a line
    // in read and a comparison in sample.
    struct State {
        // The flags follow the order of mScreens, so both arrays must keep the same length.
        std::array<bool, 6> drawn{};
        std::array<bool, Assets::ATLAS_COUNT> atlases{};
        int interloads = 0;
        int stopAlls = 0;
        bool overlay = false;
        std::string screen;
    };

    void read(State& s) const {
        for (std::size_t i = 0; i < mScreens.size(); ++i) s.drawn[i] = mScreens[i].second();
        for (int a = 0; a < Assets::ATLAS_COUNT; ++a) s.atlases[a] = Assets::isAtlasBuilt(Assets::AtlasId(a));
        s.interloads = mInterloads();
        s.stopAlls = mStopAlls();
        s.overlay = mGame.interLoading()->visible();
        s.screen = mGame.getNowScreen();
    }

    Game& mGame;
    std::function<int()> mInterloads;
    std::function<int()> mStopAlls;
    std::array<std::pair<std::string, std::function<bool()>>, 6> mScreens;
    State mLast;
    Steps mSteps;
};

class GameNavigationTest : public RootTestEnv {
  protected:
    // The base environment has to be up before the game is made. Tests with a table of cases call
    // TearDown and SetUp themselves, which gives each case a new game on the title screen.
    void SetUp() override {
        RootTestEnv::SetUp();
        makeGame();
    }

    Timeline watch() {
        // Both counters are read through the fixture at each sample. Call this after the
        // preparations and before the change, or the steps made at once by the request are missed.
        return Timeline(
            game(), [this] { return playsOf(SoundMgr::SOUND_INTERLOAD); }, [this] { return stopAlls(); });
    }

    /// Steps `frames` frames, sampling after each; frame 0 is what happened since `watch`.
    Steps run(Timeline& timeline, int frames) {
        // Catches what the request did before any frame passed, such as the overlay and its sound.
        timeline.sample(0);
        for (int f = 1; f <= frames; ++f) {
            frame();
            timeline.sample(f);
        }
        // Steps pile up in the timeline while the frame count starts again with each run, so a
        // second phase needs a new timeline.
        return timeline.steps();
    }

    /// Builds every atlas, as the screens' drawing would.
    static void buildAllAtlases() {
        // An atlas that was never built cannot be seen to be freed, so tests that check whole
        // groups build them all first.
        for (int a = 0; a < Assets::ATLAS_COUNT; ++a) Assets::getAtlas(Assets::AtlasId(a));
    }

    /// Reaches a screen from the title through the navigation table.
    void reach(const std::string& screen) {
        // The walk has to start on the title screen. It goes to Select and then to Game, and from
        // there to the screen asked for, with Arena reached through Stage. A name not handled
        // below ends on Game.
        completeChange("introToSelect");
        if (screen == "Select") return;
        completeChange("selectToGame");
        if (screen == "Game") return;
        if (screen == "Stage") return completeChange("gameToStage");
        if (screen == "SelectSub") return completeChange("gameToSelectSub");
        if (screen == "Arena") {
            completeChange("gameToStage");
            completeChange("stageToArena");
        }
    }
};

TEST_F(GameNavigationTest, StartShowsTheTitleWithoutTheOverlay) {
    EXPECT_EQ(game().getNowScreen(), "Intro");
    EXPECT_TRUE(game().intro()->isDrawn());
    EXPECT_TRUE(game().intro()->visible());
    // The title is shown directly at start and not through a change, so there is no overlay to
    // take away.
    EXPECT_FALSE(game().interLoading()->visible());
    EXPECT_FALSE(game().isChanging());
    EXPECT_EQ(ArenaMgr::getInstance().tipArr().size(), 24u);
    EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{"BGM_INTRO"});
}

// Each change: the overlay and its sound at once, the source freed with its atlases 0.2 s
// (12 frames) later, the target initialised 0.3 s (18 frames) after that, and the overlay
// faded out 0.15 s (9 frames) after the target has drawn (the selection screens and the battle
// screen draw in steps for 0.5 s, the base screen for 0.7 s); the title screen's overlay goes
// 0.1 s after its initialize.
TEST_F(GameNavigationTest, ChangesFollowTheirTimingAndFreeTheSourceGroups) {
    // A case names the screen to start from, the change to send and the complete list of steps, so
    // an extra step fails as much as a missing one.
    struct Case {
        const char* from;
        const char* id;
        Steps expected;
    };
    // The source goes at frame 12 and the target becomes current at 12 + 18 = 30. Stage is drawn
    // on that frame, Select at 60, Game and Arena at 72, and the overlay is gone 9 frames later,
    // at 39, 69 and 81. The title is drawn at 30 and its overlay is gone at 30 + 6 + 9 = 45.
    // Leaving the title for Select is the one case here without a stopAll.
    const std::vector<Case> cases = {
        {"Intro",
         "introToSelect",
         {{0, "SOUND_INTERLOAD"},
          {0, "overlay"},
          {12, "dispose Intro"},
          {12, "free Intro1"},
          {12, "free Intro2"},
          {30, "now Select"},
          {60, "initialize InSelect"},
          {69, "overlay gone"}}},
        {"Game",
         "gameToStage",
         {{0, "SOUND_INTERLOAD"},
          {0, "overlay"},
          {12, "dispose InGame"},
          {12, "free Game1"},
          {12, "free Game2"},
          {12, "free Shop1"},
          {12, "free Eqp1"},
          {12, "free Eqp2"},
          {12, "free Eqp3"},
          {12, "free Eqp4"},
          {12, "free Eqp5"},
          {12, "free Eqp6"},
          {12, "free Eqp7"},
          {12, "free Eqp8"},
          {12, "stopAll"},
          {30, "initialize InStage"},
          {30, "now Stage"},
          {39, "overlay gone"}}},
        {"SelectSub",
         "selectSubToArena",
         {{0, "SOUND_INTERLOAD"},
          {0, "overlay"},
          {12, "dispose InSelectSub"},
          {12, "free Select1"},
          {12, "stopAll"},
          {30, "now Arena"},
          // the battle screen draws in eight steps 0.1 s apart before its overlay goes
          {72, "initialize InArena"},
          {81, "overlay gone"}}},
        {"Arena",
         "arenaToIntro",
         {{0, "SOUND_INTERLOAD"},
          {0, "overlay"},
          {12, "dispose InArena"},
          {12, "free Bg1"},
          {12, "free Arena1"},
          {12, "free Arena2"},
          {12, "stopAll"},
          {30, "initialize Intro"},
          {30, "now Intro"},
          {45, "overlay gone"}}},
        {"Stage",
         "stageToGame",
         {{0, "SOUND_INTERLOAD"},
          {0, "overlay"},
          {12, "dispose InStage"},
          {12, "free Stage1"},
          {12, "free Stage2"},
          {12, "stopAll"},
          {30, "now Game"},
          {72, "initialize InGame"},
          {81, "overlay gone"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case gets a game of its own, so nothing built, played or parked by the case before
        // can show up in its timeline.
        TearDown();
        SetUp();
        if (std::string(c.from) != "Intro") reach(c.from);
        ASSERT_EQ(game().getNowScreen(), c.from);
        // With every atlas built, the list proves both sides: the groups of the source are freed,
        // and one freed by mistake would appear as an extra step.
        buildAllAtlases();
        Timeline timeline = watch();
        // The 90 frames that follow outlast the longest case, which ends at 81, so a late unwanted
        // step would still be recorded.
        navigate(c.id);
        // Until the target's initialize the current screen is still the source.
        EXPECT_EQ(run(timeline, 90), c.expected);
    }
}

TEST_F(GameNavigationTest, LeavingTheBaseClosesItsPopupsButTheRankingClosesOnlyByHide) {
    reach("Game");
    for (const char* key : {"setup", "rank", "vip", "mail", "quest"}) game().showCustomPopup(key);
    game().showTopInter(false, 0);
    // The popup must be drawn before the change, or finding it undrawn afterwards would prove
    // nothing.
    ASSERT_TRUE(game().popQuest()->isDrawn());
    navigate("gameToSelect");
    // Eleven frames end just before the source screen is freed. The popups are still open then and
    // close on the twelfth, together with the base screen.
    frame(11);
    EXPECT_TRUE(game().popSetup()->visible());
    frame(1);
    EXPECT_FALSE(game().popSetup()->visible());
    EXPECT_FALSE(game().popVip()->visible());
    EXPECT_FALSE(game().popMail()->visible());
    EXPECT_FALSE(game().popQuest()->visible());
    EXPECT_FALSE(game().popQuest()->isDrawn());
    EXPECT_FALSE(game().topInter()->visible());
    // Its destroy does nothing.
    EXPECT_TRUE(game().popRank()->visible());
}

TEST_F(GameNavigationTest, BothSelectionScreensDrawFromOneGroupThatLeavingEitherFrees) {
    reach("SelectSub");
    // Makes sure the atlas is built, so that finding it unbuilt after the change is the work of
    // leaving the screen.
    Assets::getSelect();
    completeChange("selectSubToGame");
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::SELECT1));
    // Built while on the base screen and held to the end, so the atlas of the later visit can be
    // compared with it.
    const auto before = Assets::getSelect();
    completeChange("gameToSelect");
    Assets::getSelect();
    completeChange("selectToGame");
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::SELECT1));
    // The next visit loads a new atlas.
    EXPECT_NE(Assets::getSelect(), before);
}

TEST_F(GameNavigationTest, LeavingTheBattleEndsTheStreakAndFreesTheBattleSkeletons) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    reach("Arena");
    // Set after the battle screen is reached, so that the zero read later comes from leaving it.
    ArenaMgr::getInstance().setWinninNum(3);
    // A skeleton set is loaded by asking for one of its skeletons. Both sets are loaded here so
    // there is something for the change to free.
    AniMgr::getInstance().getSkeletonData(AniMgr::SET_BATTLE_EFF, "BattleEffHit");
    AniMgr::getInstance().getSkeletonData(AniMgr::SET_POWER_SHOOT, "PowerShoot");
    completeChange("arenaToGame");
    EXPECT_EQ(ArenaMgr::getInstance().winninNum(), 0);
    EXPECT_FALSE(AniMgr::getInstance().isSetLoaded(AniMgr::SET_BATTLE_EFF));
    EXPECT_FALSE(AniMgr::getInstance().isSetLoaded(AniMgr::SET_POWER_SHOOT));
    // The box set is tied to the base screen: it is loaded there and must be gone after the change
    // to the stage map.
    AniMgr::getInstance().getSkeletonData(AniMgr::SET_BOX, "Box");
    completeChange("gameToStage");
    EXPECT_FALSE(AniMgr::getInstance().isSetLoaded(AniMgr::SET_BOX));
}

// ---- interstitials ----

TEST_F(GameNavigationTest, AParkedChangeWaitsForTheAdAndResumesWithANewTip) {
    reach("Game");
    int asked = 0;
    // A gate that returns true says an ad is being shown, which parks the change until
    // backChangeScreen is called.
    game().setInterstitialGate([&] {
        ++asked;
        return true;
    });
    buildAllAtlases();
    // The count is taken before the request, because the parked half must not play the sound and
    // the resumed half must play it once.
    const int interloads = playsOf(SoundMgr::SOUND_INTERLOAD);
    // Two draws: the tip of the first stage, then the tip of the resumed one.
    platform::Random::cosmetic().script({0.0, 0.99});
    Timeline timeline = watch();
    navigate("gameToStage");
    // An ordinary change to the stage map is over by frame 39, so 120 quiet frames show that the
    // parked one really stands still.
    Steps parked = run(timeline, 120);
    EXPECT_EQ(parked, (Steps{{0, "overlay"}}));  // no sound, nothing freed
    // The parked id is the requested one with NoAd added, which lets the resumed change pass
    // without asking the gate again.
    EXPECT_EQ(game().tempChangeScreen(), "gameToStageNoAd");
    EXPECT_EQ(game().getNowScreen(), "Game");
    // A parked change still counts as running, so other requests have to wait behind it.
    EXPECT_TRUE(game().isChanging());
    const std::string firstTip = game().interLoading()->tipText();
    // Leaves some text on the overlay so that the check after the resume can see it cleared.
    game().setLoadingStr("10%");

    // A second timeline starts the count at the resume. The steps then fall on the same frames as
    // in a change that was never parked, except that the overlay is already up and gives no step.
    Timeline resumed = watch();
    game().backChangeScreen();
    EXPECT_EQ(game().tempChangeScreen(), "");
    EXPECT_NE(game().interLoading()->tipText(), firstTip);
    EXPECT_EQ(game().interLoading()->loadingStr(), "");
    EXPECT_EQ(run(resumed, 60), (Steps{{0, "SOUND_INTERLOAD"},
                                       {12, "dispose InGame"},
                                       {12, "free Game1"},
                                       {12, "free Game2"},
                                       {12, "free Shop1"},
                                       {12, "free Eqp1"},
                                       {12, "free Eqp2"},
                                       {12, "free Eqp3"},
                                       {12, "free Eqp4"},
                                       {12, "free Eqp5"},
                                       {12, "free Eqp6"},
                                       {12, "free Eqp7"},
                                       {12, "free Eqp8"},
                                       {12, "stopAll"},
                                       {30, "initialize InStage"},
                                       {30, "now Stage"},
                                       {39, "overlay gone"}}));
    // The resumed target carries "NoAd", so the ad is asked for once; the sound played once.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(playsOf(SoundMgr::SOUND_INTERLOAD), interloads + 1);
    // Nothing parked: resuming does nothing.
    game().backChangeScreen();
    // Long enough for a wrongly repeated change to arrive and show itself.
    frame(60);
    EXPECT_EQ(game().getNowScreen(), "Stage");
}

TEST_F(GameNavigationTest, OnlyChangesToTheBaseSelectionsAndStageMapOutsideTheTutorialAskForAnAd) {
    struct Case {
        const char* from;
        const char* id;
        bool tuto;
        bool asks;
        const char* arrives;
    };
    // The ad goes with the target: Select, SelectSub, Game and Stage ask, while Arena and Intro do
    // not. In the tutorial even changes to Game and Stage go through without asking.
    const std::vector<Case> cases = {
        {"Intro", "introToSelect", false, true, "Select"},
        {"Select", "selectToGame", false, true, "Game"},
        {"Game", "gameToStage", false, true, "Stage"},
        {"Game", "gameToSelectSub", false, true, "SelectSub"},
        {"Stage", "stageToArena", false, false, "Arena"},
        {"Arena", "arenaToIntro", false, false, "Intro"},
        {"Game", "gameToIntro", false, false, "Intro"},
        {"Select", "selectToGame", true, false, "Game"},
        {"Game", "gameToStage", true, false, "Stage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.tuto ? " in the tutorial" : ""));
        TearDown();
        SetUp();
        if (std::string(c.from) != "Intro") reach(c.from);
        // Set after the starting screen is reached, so it affects just the change under test.
        DataMgr::getInstance().setTuto(c.tuto);
        int asked = 0;
        // Installed after reach, whose own changes would otherwise be parked and counted.
        game().setInterstitialGate([&] {
            ++asked;
            return true;
        });
        navigate(c.id);
        EXPECT_EQ(asked, c.asks ? 1 : 0);
        EXPECT_EQ(game().tempChangeScreen(), c.asks ? std::string(c.id) + "NoAd" : "");
        // A gate that finds no ad to show lets the change go on at once.
        if (c.asks) game().backChangeScreen();
        // Game and Arena are drawn at frame 72, so 75 frames cover the slowest case. The overlay
        // may still be fading then, but the change is over once its target is drawn.
        frame(75);
        EXPECT_FALSE(game().isChanging());
        EXPECT_EQ(game().getNowScreen(), c.arrives);
    }
}

TEST_F(GameNavigationTest, AGateWithoutAnAdDoesNotPark) {
    reach("Game");
    game().setInterstitialGate([] { return false; });
    navigate("gameToStage");
    // A gate that returns false leaves nothing parked, so no resume is needed and the stage map
    // arrives in its usual time.
    EXPECT_EQ(game().tempChangeScreen(), "");
    frame(60);
    EXPECT_EQ(game().getNowScreen(), "Stage");
}

TEST_F(GameNavigationTest, AnAdThatFailsAtOnceLetsTheChangeGoOn) {
    reach("Game");
    // The ad manager finds it cannot show the ad while it is asked, and says so at once.
    game().setInterstitialGate([this] {
        game().backChangeScreen();
        // The resume has already run inside the gate by the time this answer arrives. The true
        // must not park the change again, since no second resume would come.
        return true;
    });
    const int interloads = playsOf(SoundMgr::SOUND_INTERLOAD);
    navigate("gameToStage");
    EXPECT_EQ(game().tempChangeScreen(), "");
    // One play shows that the change went on once, not once for the resume and again after the
    // gate returned.
    EXPECT_EQ(playsOf(SoundMgr::SOUND_INTERLOAD), interloads + 1);
    frame(60);
    EXPECT_EQ(game().getNowScreen(), "Stage");
    EXPECT_FALSE(game().interLoading()->visible());
}

TEST_F(GameNavigationTest, AnAdThatFailsLaterResumesTheParkedChangeThroughTheSameEntry) {
    reach("Game");
    game().setInterstitialGate([] { return true; });
    navigate("gameToSelectSub");
    // The ad stays open for ten frames. The target id must still be parked afterwards, ready for
    // the resume.
    frame(10);
    ASSERT_EQ(game().tempChangeScreen(), "gameToSelectSubNoAd");
    // Closed or failed, the ad manager calls the one resume entry.
    game().backChangeScreen();
    frame(75);
    EXPECT_EQ(game().getNowScreen(), "SelectSub");
    EXPECT_FALSE(game().interLoading()->visible());
}

// ---- one change at a time ----

TEST_F(GameNavigationTest, AChangeAskedForDuringAnotherWaitsAndARepeatIsDropped) {
    reach("Game");
    navigate("gameToStage");
    // Five frames into the first change its source is still drawn, so the frames counted below are
    // 5 lower than usual: 12 becomes 7 and 30 becomes 25.
    frame(5);
    // Read after the first change has played its sound, so the one play expected later belongs to
    // the waiting change.
    const int interloads = playsOf(SoundMgr::SOUND_INTERLOAD);
    // The atlases are not all built here, so the list names just those the game had built by
    // itself.
    Timeline timeline = watch();
    navigate("gameToStage");   // the same change again: dropped
    navigate("stageToArena");  // waits for the first to end
    navigate("stageToArena");  // already waiting: dropped
    // Two of the three requests are dropped. A request is compared both with the running change
    // and with those already waiting.
    EXPECT_EQ(game().waitingChanges(), std::vector<std::string>{"stageToArena"});
    // Counted from frame 5 of the first change.
    EXPECT_EQ(run(timeline, 110),
              (Steps{{7, "dispose InGame"},
                     {7, "free Game1"},
                     {7, "free Game2"},
                     {7, "free Shop1"},  // the shop panel draws from it
                     {7, "free Eqp1"},
                     {7, "stopAll"},
                     {25, "initialize InStage"},
                     {25, "now Stage"},
                     // the waiting change starts on the next frame, while the overlay is still up
                     {26, "SOUND_INTERLOAD"},
                     {38, "dispose InStage"},
                     {38, "stopAll"},
                     {56, "now Arena"},
                     {98, "initialize InArena"},
                     {107, "overlay gone"}}));
    // The second change starts at frame 26 and keeps the normal timing: source freed at 38, Arena
    // current at 56, drawn at 98 and the overlay gone at 107. The overlay never goes down between
    // the two changes.
    EXPECT_EQ(playsOf(SoundMgr::SOUND_INTERLOAD), interloads + 1);
    EXPECT_TRUE(game().waitingChanges().empty());
}

TEST_F(GameNavigationTest, AWaitingChangeWhoseSourceIsGoneByItsTurnIsDropped) {
    reach("Game");
    navigate("gameToStage");
    // Three frames in, the usual frames 12, 30 and 39 become 9, 27 and 36 in the list below.
    frame(3);
    Timeline timeline = watch();
    // Sent on the base screen a moment too late: by its turn the base screen is gone.
    game().gotoIntro();
    // gotoIntro is accepted because Game is still the current screen. The source is checked again
    // only when the waiting change gets its turn.
    EXPECT_EQ(game().waitingChanges(), std::vector<std::string>{"gameToIntro"});
    // The list has no SOUND_INTERLOAD, so the dropped change ends without a sound or an overlay of
    // its own.
    EXPECT_EQ(run(timeline, 80), (Steps{{9, "dispose InGame"},
                                        {9, "free Game1"},
                                        {9, "free Game2"},
                                        {9, "free Shop1"},  // the shop panel draws from it
                                        {9, "free Eqp1"},
                                        {9, "stopAll"},
                                        {27, "initialize InStage"},
                                        {27, "now Stage"},
                                        {36, "overlay gone"}}));
    EXPECT_EQ(game().getNowScreen(), "Stage");
}

TEST_F(GameNavigationTest, AChangeDuringAParkedOneWaitsForItsResume) {
    reach("Game");
    game().setInterstitialGate([] { return true; });
    navigate("gameToStage");
    // This request lines up behind the parked change and does not take its place, as the unchanged
    // parked id shows.
    navigate("gameToSelect");
    EXPECT_EQ(game().tempChangeScreen(), "gameToStageNoAd");
    frame(30);
    // Nothing is freed while a change is parked, so the base screen is still drawn after 30
    // frames.
    EXPECT_TRUE(game().inGame()->isDrawn());
    game().backChangeScreen();
    // Stage is drawn at frame 30. A change to Select started right after it would be finished by
    // about frame 100, so 120 frames would reveal it.
    frame(120);
    // gameToSelect found the base screen gone by its turn.
    EXPECT_EQ(game().getNowScreen(), "Stage");
    EXPECT_FALSE(game().inSelect()->isDrawn());
    EXPECT_FALSE(game().isChanging());
}

TEST_F(GameNavigationTest, AChangeToNoKnownScreenFreesTheSourceAndTakesTheOverlayAway) {
    reach("Game");
    navigate("gameToNowhere");
    frame(60);
    EXPECT_FALSE(game().inGame()->isDrawn());
    EXPECT_FALSE(game().interLoading()->visible());
    EXPECT_FALSE(game().isChanging());
    // With no target to replace it, the name of the current screen stays Game although that screen
    // has been disposed.
    EXPECT_EQ(game().getNowScreen(), "Game");
}

TEST_F(GameNavigationTest, GotoIntroLeavesOnlyTheBaseAndTheBattle) {
    struct Case {
        const char* screen;
        bool leaves;
    };
    // Stage, Select and SelectSub expect the call to do nothing, so a caller does not have to
    // check the screen first.
    for (const Case c : {Case{"Game", true}, Case{"Arena", true}, Case{"Stage", false}, Case{"Select", false},
                         Case{"SelectSub", false}}) {
        SCOPED_TRACE(c.screen);
        TearDown();
        SetUp();
        reach(c.screen);
        game().gotoIntro();
        // Read before any frame passes: the change starts within the call or not at all.
        EXPECT_EQ(game().isChanging(), c.leaves);
        // The title is drawn at frame 30 and its overlay is gone at 45, so 60 frames are enough
        // for the two cases that leave.
        frame(60);
        EXPECT_EQ(game().getNowScreen(), c.leaves ? "Intro" : c.screen);
    }
}

TEST_F(GameNavigationTest, AChangeFromTheTopOfAScreenBubblesToTheRoot) {
    auto child = std::make_shared<platform::Sprite>();
    game().intro()->addChild(child);
    // The request is sent from the child, not from the screen. It must bubble up through the title
    // screen to reach the root, which is how a button deep inside a screen can ask for a change.
    navigate("introToSelect", child.get());
    EXPECT_TRUE(game().isChanging());
    frame(60);
    EXPECT_EQ(game().getNowScreen(), "Select");
}

TEST_F(GameNavigationTest, PauseAndContinueOnlyPauseAndResumeTheMusic) {
    game().pauseGame();
    EXPECT_TRUE(SoundMgr::getInstance().isPaused());
    // Pausing shows as volume 0 and continuing puts it back to 1.
    EXPECT_EQ(SoundMgr::getInstance().mVolume(), 0);
    game().continueGame();
    EXPECT_FALSE(SoundMgr::getInstance().isPaused());
    EXPECT_EQ(SoundMgr::getInstance().mVolume(), 1);
    // The same single track is still playing, so the pause neither stopped it nor started a second
    // one.
    EXPECT_EQ(sound().playingIds(), std::vector<std::string>{"BGM_INTRO"});
}

}  // namespace
