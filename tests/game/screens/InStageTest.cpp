/*
 * Drives the stage map by exact frame counts: its cards, the overlay with the difficulties, the
 * start of a battle and the animation after a first clear. The player's progress is a text of 16
 * digits: three for each of the stages A to E (Normal, Hard, Very Hard), then one for F. A test
 * sets the progress, and for a first clear also the marker naming stage and difficulty, before it
 * enters the map, because the map takes both in on entry. At 60 frames a second, 6 frames are a
 * tenth of a second.
 */
#include <cmath>

#include "game/screens/StageTestEnv.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "util/Lang.hpp"

namespace {

// Five stages with three difficulties and F with one make 5 * 3 + 1 = 16. Position stage * 3 +
// difficulty holds a clear, so Very Hard on E is 4 * 3 + 2 = 14, and F is 15.
const std::string STAGE_NONE(16, '0');
const std::string STAGE_ALL(16, '1');

/// A stage text with these positions cleared.
std::string clearedAt(std::initializer_list<int> positions) {
    // Starts from all zeros and sets only the given places. Positions must lie in 0 to 15, since
    // indexing does not grow the text.
    std::string text = STAGE_NONE;
    for (int p : positions) text[static_cast<std::size_t>(p)] = '1';
    return text;
}
// Clears the first places in order, so 3 is the whole of A, 5 is A with Normal and Hard of B, and
// 15 is all but F. The count may be 0 to 16.
std::string firstClearedUpTo(int count) {
    std::string text = STAGE_NONE;
    for (int p = 0; p < count; ++p) text[static_cast<std::size_t>(p)] = '1';
    return text;
}

class InStageTest : public StageTestEnv {};

// Progress is empty, so this checks the map's bare layout: the texts, the places, and the sockets
// drawn for stars that are not there yet.
TEST_F(InStageTest, DrawsInThreeStepsAndEntersWithTheRowArmed) {
    Lang::set("en");
    progress("");
    map().initialize();
    EXPECT_EQ(game().interLoading()->loadingStr(), "10%");
    EXPECT_FALSE(map().isDrawn());
    // The steps are 6 frames apart: 10% at once, 30% at frame 6, and at frame 12 the last one,
    // which also shows the map.
    frame(6);
    EXPECT_EQ(game().interLoading()->loadingStr(), "30%");
    frame(6);
    EXPECT_TRUE(map().isDrawn());
    EXPECT_EQ(game().interLoading()->loadingStr(), "100%");
    EXPECT_TRUE(map().visible());
    ASSERT_EQ(map().stageSlots().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(card(i).idx(), i);
        EXPECT_EQ(card(i).stageImg().currentFrame(), i);
        EXPECT_DOUBLE_EQ(card(i).x(), InStage::STAGE_STEP * i);
        EXPECT_EQ(card(i).getBgType(), std::string(1, static_cast<char>('A' + i)));
        EXPECT_EQ(card(i).titleTxt().text(), ArenaMgr::getInstance().getTitleTxt(card(i).getBgType()));
        EXPECT_EQ(card(i).descTxt().text(),
                  "Recommended lv: above " +
                      std::to_string(ArenaMgr::getInstance().getGuideLv(card(i).getBgType())));
        // The last stage has its one socket in the middle.
        EXPECT_EQ(card(i).starSockets()[0]->visible(), i < 5);
        EXPECT_TRUE(card(i).starSockets()[1]->visible());
    }
    // There are six cards, so 7 is past the end and gives an empty letter.
    EXPECT_EQ(card(0).getBgType(7), "");
    EXPECT_TRUE(map().stageSc()->armed());
    EXPECT_TRUE(map().backBtn()->visible());
    EXPECT_FALSE(map().mkQd()->visible());
    EXPECT_FALSE(map().mkSp()->visible());
    // The row is five steps and one card long and is seen through a view 800 wide. It scrolls by
    // moving left, so the bound is that difference made negative.
    EXPECT_DOUBLE_EQ(map().stageSc()->lowerBound(), -(5 * InStage::STAGE_STEP + StageSlot::WIDTH - 800));
    ASSERT_TRUE(map().loadingAni());
    EXPECT_EQ(map().loadingAni()->parent(), &map());
    EXPECT_EQ(SoundMgr::getInstance().playingMusic(), std::vector<std::string>{SoundMgr::BGM_STAGE0});
    EXPECT_EQ(StageSlot::guideText(12, "ko"), "권장레벨 12이상");
    EXPECT_EQ(StageSlot::guideText(12, "ja"), "お勧めレベル 12以上");
}

TEST_F(InStageTest, CardsShowTheMainDinobotsProgress) {
    struct Case {
        const char* name;
        std::string progress;
        // One digit per card, 1 for open.
        const char* open;
        // One group per card and one digit per place, 1 for a star that shows. The single star of
        // F stands in its middle place, so a cleared F reads 010.
        const char* stars;
    } cases[] = {
        {"no progress", "", "100000", "000 000 000 000 000 000"},
        {"all zeros", STAGE_NONE, "100000", "000 000 000 000 000 000"},
        {"everything", STAGE_ALL, "111111", "111 111 111 111 111 010"},
        {"A whole", firstClearedUpTo(3), "110000", "111 000 000 000 000 000"},
        {"A without Hard", clearedAt({0, 2}), "100000", "101 000 000 000 000 000"},
        {"A and B Normal", clearedAt({0, 1, 2, 3}), "110000", "111 100 000 000 000 000"},
        {"up to E", firstClearedUpTo(15), "111111", "111 111 111 111 111 000"},
        {"F without E", clearedAt({15}), "100000", "000 000 000 000 000 010"},
        {"short text", "1111", "110000", "111 100 000 000 000 000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress(c.progress);
        enterMap();
        EXPECT_EQ(openCards(), c.open);
        EXPECT_EQ(allStars(), c.stars);
        for (const auto& slot : map().stageSlots()) {
            // Without a first clear to show, the padlock rests on its first frame, whether the
            // card is open or closed.
            EXPECT_EQ(slot->lockMark().currentFrame(), 0);
            for (const auto& star : slot->stars()) {
                if (!star->visible()) continue;
                EXPECT_EQ(star->star().currentFrame(), StageStar::EARNED_FRAME);
                EXPECT_FALSE(star->eff().visible());
                EXPECT_DOUBLE_EQ(star->scale(), 1);
            }
        }
        map().disposeTemporarily();
    }
}

TEST_F(InStageTest, TheOverlayOpensTheClearedDifficultiesAndTheNextOne) {
    struct Case {
        const char* name;
        std::string progress;
        int stage;
        // The states from top to bottom. F has only Very Hard, so its first two buttons are
        // hidden.
        std::vector<std::string> buttons;
    } cases[] = {
        {"nothing", "", 0, {"open", "locked", "locked"}},
        {"Normal", clearedAt({0}), 0, {"cleared", "open", "locked"}},
        {"Normal and Hard", clearedAt({0, 1}), 0, {"cleared", "cleared", "open"}},
        {"all three", firstClearedUpTo(3), 0, {"cleared", "cleared", "cleared"}},
        // Counting stops at the first difficulty not cleared.
        {"Very Hard alone", clearedAt({0, 2}), 0, {"cleared", "open", "locked"}},
        {"B with A", firstClearedUpTo(3), 1, {"open", "locked", "locked"}},
        {"F", firstClearedUpTo(15), 5, {"hidden", "hidden", "open"}},
        {"F cleared", STAGE_ALL, 5, {"hidden", "hidden", "cleared"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress(c.progress);
        enterMap();
        frame(78);
        tapCard(c.stage);
        EXPECT_TRUE(map().mkSp()->visible());
        EXPECT_TRUE(map().mkQd()->visible());
        EXPECT_EQ(map().nowSlot()->idx(), c.stage);
        // The overlay holds its own copy of the card, which must carry the same stars as the card
        // in the row.
        EXPECT_EQ(stars(*map().nowSlot()), stars(card(c.stage)));
        EXPECT_EQ(buttons(), c.buttons);
        // Alone, Very Hard stands in the middle place.
        EXPECT_DOUBLE_EQ(map().difficultyBtns()[2]->y(), InStage::BUTTON_Y[c.stage == 5 ? 1 : 2]);
        map().disposeTemporarily();
    }
}

TEST_F(InStageTest, AClosedCardIgnoresTheTapAndAnOpenOneDimsTheMapFirst) {
    progress("");
    enterMap();
    // With no progress only A is open, so card 1 can stand for a closed one.
    frame(80);
    tapCard(1);
    EXPECT_FALSE(map().mkSp()->visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 0);

    tapCard(0);
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 1);
    // Half of the 30 frames the dimming takes. A circular ease-out has then covered sqrt(1 -
    // 0.25), about 0.87 of the way. A linear one would reach half of the final alpha, which can
    // never be above 0.5.
    frame(15);
    EXPECT_GT(map().mkQd()->alpha(), 0.5) << "circular ease-out: most of the way at half time";
    // The first half second swallows every touch, the dim layer's and the buttons' too.
    tapOn(*map().mkQd());
    tapOn(*map().difficultyBtns()[0]);
    EXPECT_TRUE(map().mkSp()->visible());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), 0);
    EXPECT_EQ(plays(SoundMgr::SOUND_START), 0);
    // The two taps took frames of their own, but the 30 are not over yet. The next 15 carry the
    // overlay past them.
    EXPECT_FALSE(map().overlayArmed());
    frame(15);
    EXPECT_TRUE(map().overlayArmed());
    EXPECT_NEAR(map().mkQd()->alpha(), InStage::DIM_ALPHA, 1e-9);

    // Locked: only the cancel sound.
    tapOn(*map().difficultyBtns()[1]);
    // Exactly one cancel sound: the earlier tap on the dim layer left no trace.
    EXPECT_EQ(plays(SoundMgr::SOUND_CANCEL), 1);
    EXPECT_TRUE(map().mkSp()->visible());
    // The card copy takes the tap and does nothing.
    tapOn(map().nowSlot()->stageImg());
    EXPECT_TRUE(map().mkSp()->visible());
    // The close mark lets the tap through to the dim layer.
    tapOn(*map().xBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), 1);
    EXPECT_FALSE(map().mkSp()->visible());
    EXPECT_TRUE(map().mkQd()->visible()) << "fading, it still swallows touches";
    // The dim layer is still fading out and lies over the cards, so the sound count stays at 1.
    tapCard(0);
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 1);
    frame(30);
    EXPECT_FALSE(map().mkQd()->visible());
    EXPECT_DOUBLE_EQ(map().mkQd()->alpha(), 0);
    // Once the layer is hidden, the same tap opens the overlay again.
    tapCard(0);
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_BTN), 2);
    EXPECT_TRUE(changes().empty());
}

TEST_F(InStageTest, AnOpenDifficultyStartsTheStageBattleHalfASecondLater) {
    struct Case {
        std::string progress;
        int stage;
        int button;
        const char* letter;
        int difficulty;
    } cases[] = {
        {"", 0, 0, "A", 0},
        {firstClearedUpTo(5), 1, 2, "B", 2},
        {firstClearedUpTo(3), 0, 1, "A", 1},  // cleared difficulties are fought again
        {STAGE_ALL, 5, 2, "F", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter + std::to_string(c.difficulty));
        // A fresh game for each case. Sounds and screen changes are counted from zero below, and a
        // change left from the case before would end the wait at once.
        TearDown();
        SetUp();
        progress(c.progress);
        enterMap();
        frame(80);
        tapCard(c.stage);
        // The overlay ignores touches for its first 30 frames, so an earlier tap would start
        // nothing.
        frame(30);
        tapOn(*map().difficultyBtns()[static_cast<std::size_t>(c.button)]);
        EXPECT_EQ(plays(SoundMgr::SOUND_START), 1);
        // Stage and difficulty are stored as soon as the button is tapped, so they are in place
        // before the change goes out.
        EXPECT_EQ(ArenaMgr::getInstance().bgType(), c.letter);
        EXPECT_EQ(ArenaMgr::getInstance().difficulty(), c.difficulty);
        EXPECT_FALSE(map().overlayArmed());
        // Starting swallows every touch until the change.
        tapOn(*map().mkQd());
        EXPECT_EQ(plays(SoundMgr::SOUND_CLICK_S), 0);
        int waited = 0;
        // The limit of 60 frames makes a change that never comes fail the test instead of hanging
        // it.
        while (changes().empty() && waited < 60) {
            frame(1);
            ++waited;
        }
        EXPECT_EQ(waited + 2, 30) << "half a second, the tap's own two frames included";
        EXPECT_EQ(changes(), std::vector<std::string>{"stageToArena"});
    }
}

TEST_F(InStageTest, BackReturnsToTheBase) {
    progress("");
    enterMap();
    // The way back needs no waiting, neither after entry nor before the change is asked for.
    tapOn(*map().backBtn());
    EXPECT_EQ(plays(SoundMgr::SOUND_CLICK), 1);
    EXPECT_EQ(changes(), std::vector<std::string>{"stageToGame"});
}

// The first clear of Very Hard on E: the star, then F opening, in frames from the entry.
TEST_F(InStageTest, AFirstClearThatOpensTheNextStagePlaysItsTimelineInFrames) {
    // The clear is already part of the progress, at position 14. The marker makes the map begin as
    // if it were not: E shows 110 and F is closed, until the animation catches up.
    progress(firstClearedUpTo(15));
    marker("E", 2);
    enterMap();
    int t = 0;
    // Moves to an absolute frame by running only the difference, so the numbers below read as a
    // timeline. Calls must go in rising order.
    auto at = [&](int frameNo) {
        frame(frameNo - t);
        t = frameNo;
    };
    // Both belong to this visit's cards. After disposeTemporarily() the cards are built anew,
    // which is why the end of the test asks card() again.
    StageStar& star = *card(4).stars()[2];
    StageSlot& f = card(5);
    EXPECT_EQ(ArenaMgr::getInstance().stageAniBg(), "") << "the marker is used up";
    EXPECT_EQ(ArenaMgr::getInstance().stageAniDifficulty(), -1);
    // The row opens scrolled so that the stage in question is in view. The next test gives -211
    // for D and -633 for F, so the row moves 211 further for each card from D on.
    EXPECT_DOUBLE_EQ(map().stageSc()->content()->x(), -422);
    EXPECT_FALSE(map().stageSc()->armed());
    EXPECT_FALSE(map().backBtn()->visible());
    EXPECT_EQ(stars(card(4)), "110");
    EXPECT_FALSE(f.isUnlock());
    EXPECT_EQ(f.lockMark().currentFrame(), 0);

    // Checking the frame before as well as the frame itself pins the moment: the star comes at 54,
    // 0.9 seconds in, and no sooner.
    at(53);
    EXPECT_FALSE(star.visible());
    at(54);
    EXPECT_TRUE(star.visible());
    EXPECT_DOUBLE_EQ(star.scale(), StageStar::SHOW_SCALE);
    EXPECT_DOUBLE_EQ(star.rotation(), StageStar::SHOW_ROTATION);
    EXPECT_TRUE(star.eff().visible());
    EXPECT_DOUBLE_EQ(star.eff().alpha(), 1);
    EXPECT_EQ(plays(SoundMgr::SOUND_STAR), 1);
    // In 12 frames the star has shrunk and turned into place. The glow only now begins to grow
    // from its first size, and it fades out by 78.
    at(66);
    EXPECT_NEAR(star.scale(), 1, 1e-9);
    EXPECT_NEAR(star.rotation(), 0, 1e-9);
    EXPECT_DOUBLE_EQ(star.eff().scale(), StageStar::GLOW_FROM_SCALE);
    at(78);
    EXPECT_NEAR(star.eff().alpha(), 0, 1e-9);
    EXPECT_NEAR(star.eff().scale(), StageStar::GLOW_TO_SCALE, 1e-9);
    EXPECT_EQ(star.star().currentFrame(), 0) << "the new star keeps the first frame this visit";
    EXPECT_FALSE(map().stageSc()->armed()) << "an unlock holds the input longer";

    // The padlock starts 2 seconds after entry, well after the star has finished.
    at(119);
    EXPECT_FALSE(f.lockMark().isPlaying());
    at(120);
    EXPECT_TRUE(f.lockSp().visible());
    EXPECT_TRUE(f.lockMark().isPlaying());
    at(125);
    EXPECT_GT(f.lockMark().currentFrame(), 0);
    at(150);
    // Measured in the map's own coordinates, because the card lies inside the scrolled row while
    // the burst is a child of the map. The burst must be centred on the padlock before it is
    // shown.
    const auto padlock = f.lockMark().getBounds(&map());
    EXPECT_NEAR(map().unlockAni()->x(), padlock.x + padlock.width / 2, 1e-6);
    EXPECT_NEAR(map().unlockAni()->y(), padlock.y + padlock.height / 2, 1e-6);
    EXPECT_FALSE(map().unlockAni()->visible());
    at(180);
    EXPECT_TRUE(map().unlockAni()->visible());
    // Visible but still fully transparent: the fade-in begins on this frame and ends at 216.
    EXPECT_DOUBLE_EQ(map().unlockAni()->alpha(), 0);
    EXPECT_DOUBLE_EQ(map().unlockAni()->scale(), InStage::BURST_SCALE);
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_OPEN), 1);
    at(197);
    EXPECT_FALSE(f.isUnlock());
    EXPECT_FALSE(map().stageSc()->armed());
    // The card opens and the input returns on the same frame, while the burst is still growing
    // over it.
    at(198);
    EXPECT_TRUE(f.isUnlock());
    EXPECT_FALSE(f.lockMark().isPlaying());
    EXPECT_TRUE(map().stageSc()->armed());
    EXPECT_TRUE(map().backBtn()->visible());
    at(216);
    EXPECT_NEAR(map().unlockAni()->alpha(), 1, 1e-9);
    at(234);
    EXPECT_NEAR(map().unlockAni()->scale(), InStage::BURST_BIG_SCALE, 1e-9);
    at(239);
    EXPECT_TRUE(map().unlockAni()->visible());
    at(240);
    EXPECT_FALSE(map().unlockAni()->visible());
    EXPECT_FALSE(map().unlockAni()->isPlaying());
    // Counted once more at the end, so a step that ran twice would be noticed.
    EXPECT_EQ(plays(SoundMgr::SOUND_STAR), 1);
    EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_OPEN), 1);

    // The next visit shows it all as earned, and nothing animates.
    map().disposeTemporarily();
    progress(STAGE_ALL);
    // No marker this time, so the row starts at its left end and accepts input from the start.
    enterMap();
    EXPECT_EQ(openCards(), "111111");
    EXPECT_EQ(card(4).stars()[2]->star().currentFrame(), StageStar::EARNED_FRAME);
    EXPECT_TRUE(map().stageSc()->armed());
    EXPECT_DOUBLE_EQ(map().stageSc()->content()->x(), 0);
}

TEST_F(InStageTest, AFirstClearThatCompletesNoStageOnlyLightsItsStar) {
    struct Case {
        const char* name;
        std::string progress;
        const char* letter;
        int difficulty;
        int card;
        // The place of the star on the card, which differs from the difficulty for F: difficulty
        // 2, but the middle place, 1.
        int star;
        double offset;
    } cases[] = {
        {"Normal of B", clearedAt({0, 1, 2, 3}), "B", 0, 1, 0, 0},
        {"Hard of D", clearedAt({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "D", 1, 3, 1, -211},
        // Beyond the row's end; once armed it springs back into range.
        {"F", STAGE_ALL, "F", 2, 5, 1, -633},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        progress(c.progress);
        marker(c.letter, c.difficulty);
        enterMap();
        // Taken on entry and compared at the end, to show that the visit itself opens nothing.
        const std::string open = openCards();
        StageStar& star = *card(c.card).stars()[static_cast<std::size_t>(c.star)];
        EXPECT_FALSE(star.visible());
        EXPECT_DOUBLE_EQ(map().stageSc()->content()->x(), c.offset);
        frame(54);
        EXPECT_TRUE(star.visible());
        // 54 + 23 = 77, the last frame without input. The next one is 78, which is 1.3 seconds.
        frame(23);
        EXPECT_FALSE(map().stageSc()->armed());
        frame(1);
        EXPECT_TRUE(map().stageSc()->armed()) << "input returns at 1.3 s";
        EXPECT_TRUE(map().backBtn()->visible());
        // Runs on to frame 278, past the 240 frames an unlock would take, so a padlock or burst
        // started by mistake would show.
        frame(200);
        EXPECT_EQ(openCards(), open) << "nothing unlocks";
        EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_OPEN), 0);
        EXPECT_FALSE(map().unlockAni()->visible());
        // For F the row began beyond its bound and has had time to spring back. The small
        // tolerance covers what the easing leaves.
        EXPECT_GE(map().stageSc()->content()->x(), map().stageSc()->lowerBound() - 1e-6);
    }
}

// Leaving in the middle of the timeline (or right after entry) leaves no step of the visit behind.
TEST_F(InStageTest, LeavingMidTimelineCancelsEveryPendingStep) {
    // One moment in each phase: on entry, before the star, during it, with the padlock playing,
    // just before the burst, in its fade-in, and after the card has opened.
    for (int leaveAt : {0, 30, 60, 130, 160, 185, 220}) {
        SCOPED_TRACE(leaveAt);
        TearDown();
        SetUp();
        progress(firstClearedUpTo(15));
        frame(5);
        // Counts the tweens of the whole game, so the value before entry is the one to return to.
        // The marker and the entry must come after it.
        const int pendingBefore = platform::Tween::pendingCount();
        marker("E", 2);
        enterMap();
        frame(leaveAt);
        // Sounds already played by this moment are kept as the base. Later frames may add none.
        const int stars = plays(SoundMgr::SOUND_STAR);
        const int opens = plays(SoundMgr::SOUND_STAGE_OPEN);
        map().disposeTemporarily();
        EXPECT_FALSE(map().isDrawn());
        EXPECT_EQ(map().numChildren(), 0);
        EXPECT_TRUE(map().stageSlots().empty());
        EXPECT_EQ(platform::Tween::pendingCount(), pendingBefore);
        // Longer than the whole 240-frame timeline, so a step that survived would have had its
        // turn whatever the moment of leaving.
        frame(300);
        EXPECT_EQ(plays(SoundMgr::SOUND_STAR), stars);
        EXPECT_EQ(plays(SoundMgr::SOUND_STAGE_OPEN), opens);
        EXPECT_EQ(ArenaMgr::getInstance().stageAniBg(), "") << "the marker is used even by a short visit";
    }
}

TEST_F(InStageTest, BackRightAfterEntryAndLeavingWhileDrawingLeaveNothingRunning) {
    progress("");
    // Goes through a real screen change, so the game itself frees the map when the way back
    // completes. The tests above free it by hand.
    completeChange("gameToStage");
    ASSERT_EQ(game().getNowScreen(), "Stage");
    frame(20);
    tapOn(*map().backBtn());
    EXPECT_EQ(changes(), (std::vector<std::string>{"gameToStage", "stageToGame"}));
    frame(15);
    EXPECT_FALSE(map().isDrawn());
    EXPECT_FALSE(map().visible());
    frame(200);
    EXPECT_FALSE(map().isDrawn());

    // Freed between two drawing steps: the next step never comes.
    map().initialize();
    // Between the first step and the one due at frame 6. The 30 frames that follow cover both
    // steps still to come.
    frame(3);
    map().disposeTemporarily();
    frame(30);
    EXPECT_FALSE(map().isDrawn());
    EXPECT_EQ(map().numChildren(), 0);
    map().initialize();
    frame(DRAW_FRAMES);
    EXPECT_TRUE(map().isDrawn()) << "a later visit draws anew";
}

TEST_F(InStageTest, LabelsInEachLanguage) {
    struct Case {
        const char* lang;
        const char* back;
        std::vector<std::string> labels;
    } cases[] = {
        {"ko", "메인 가기", {"보통", "어려움", "아주 어려움"}},
        {"ja", "メインへ", {"普通", "難しい", "非常に難しい"}},
        {"en", "Main", {"Normal", "Hard", "Very Hard"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Lang::set(c.lang);
        progress("");
        // Entered anew for each language, so the labels are built in the language just set.
        enterMap();
        EXPECT_EQ(map().backBtn()->text(), c.back);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(map().difficultyBtns()[static_cast<std::size_t>(d)]->descTxt().text(),
                      c.labels[static_cast<std::size_t>(d)]);
        map().disposeTemporarily();
    }
}

}  // namespace
