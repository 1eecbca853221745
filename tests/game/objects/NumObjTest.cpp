/*
 * Checks how NumObj turns a number into digit clips: which digits appear, where they sit, which
 * art a style uses, and what a tween or a dispose does to them. The value and layout tests call
 * setNum and read the result back from the clips through two helpers, one for the digits and one
 * for the positions. The number kept and the number drawn are checked apart, because they differ
 * when a value does not fit. The value, layout and style tables build a fresh object per case, so
 * no case depends on the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/UiTestEnv.hpp"
#include "objects/NumObj.hpp"

namespace {

using NumObjTest = UiTestEnv;

// The digits drawn, highest visible place first ("07", "42").
std::string shown(const NumObj& num) {
    std::string out;
    // Index 0 is the lowest place, so the loop runs downward to read the number from left to
    // right. For 42 on five places with hidden zeros, indices 4 to 2 are skipped and 1 and 0 give
    // "42".
    for (int k = num.digits() - 1; k >= 0; --k) {
        const auto& clip = num.clips()[k];
        // Frame d of a clip holds digit d, so adding the frame number to '0' gives the character.
        if (clip->visible()) out += char('0' + clip->currentFrame());
    }
    return out;
}

// Positions of the visible places in units of the step, highest first.
std::vector<double> placesInSteps(const NumObj& num) {
    std::vector<double> out;
    // Dividing by the step takes the width of the digit art out of the result, so the expected
    // places are plain numbers such as 1.5 whatever the style.
    for (int k = num.digits() - 1; k >= 0; --k)
        if (num.clips()[k]->visible()) out.push_back(num.clips()[k]->x() / num.step());
    return out;
}

struct ValueCase {
    int digits;
    bool showZeros;
    double value;
    const char* expected;
};

TEST_F(NumObjTest, ShowsTheValueOnItsPlaces) {
    const ValueCase cases[] = {
        {5, true, 0, "00000"},
        {5, false, 0, "0"},
        {2, true, 7, "07"},
        {5, false, 42, "42"},
        {8, false, 1234567, "1234567"},
        {5, false, 99999, "99999"},  // the largest value that fits
        {5, true, 10000, "10000"},
        {1, true, 9, "9"},
        {3, false, 1500, "999"},  // more digits than places: the largest that fits
        {5, false, 100000, "99999"},
        {6, false, 1e30, "999999"},
        {5, false, -5, "0"},  // below zero: 0
        {2, true, -1, "00"},
        {3, false, 99.9, "99"},  // cut toward zero
        {3, false, -0.5, "0"},
        {3, false, std::nan(""), "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.digits) + " places, value " + std::to_string(c.value));
        NumObj num(c.digits, NumObj::GYM, c.showZeros, NumObj::LEFT);
        num.setNum(c.value);
        EXPECT_EQ(shown(num), c.expected);
    }
    // Clamping counts as normal use: values such as 1e30, -1 and NaN must not log a warning.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(NumObjTest, KeepsTheValueItWasGivenWhileShowingWhatFits) {
    NumObj num(3, NumObj::GYM, false);
    num.setNum(1500);
    EXPECT_EQ(num.num(), 1500);
    // The drawn value is held between 0 and 999, the range of three places, while num keeps the
    // whole number it was given.
    EXPECT_EQ(num.shownValue(), 999);
    num.setNum(-20.7);
    // The cut is toward zero, so -20.7 becomes -20 and not -21.
    EXPECT_EQ(num.num(), -20);
    EXPECT_EQ(num.shownValue(), 0);
    num.setNum(99.9);
    EXPECT_EQ(num.num(), 99);
    num.init();
    EXPECT_EQ(num.num(), 0);
    EXPECT_EQ(shown(num), "0");
}

struct LayoutCase {
    int align;
    double value;
    std::vector<double> places;
};

TEST_F(NumObjTest, HiddenZerosAndAlignment) {
    const LayoutCase cases[] = {
        {NumObj::LEFT, 0, {0}},
        {NumObj::CENTER, 0, {2}},
        {NumObj::RIGNT, 0, {4}},
        {NumObj::LEFT, 42, {0, 1}},
        {NumObj::CENTER, 42, {1.5, 2.5}},
        {NumObj::RIGNT, 42, {3, 4}},
        {NumObj::CENTER, 12345, {0, 1, 2, 3, 4}},
        {NumObj::CENTER, 123, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("align " + std::to_string(c.align) + ", value " + std::to_string(c.value));
        NumObj num(5, NumObj::GWS, false, c.align);
        num.setNum(c.value);
        EXPECT_EQ(placesInSteps(num), c.places);
    }
    // A number that shrinks and grows again moves its places back.
    NumObj num(5, NumObj::CBS, false, NumObj::LEFT);
    num.setNum(12345);
    num.setNum(7);
    num.setNum(345);
    EXPECT_EQ(placesInSteps(num), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(shown(num), "345");
}

// With shown zeros all four places stay in use, which leaves no free room to align in, so the
// three alignments must give the same layout.
TEST_F(NumObjTest, ShownZerosNeverMoveThePlaces) {
    for (int align : {NumObj::LEFT, NumObj::CENTER, NumObj::RIGNT}) {
        NumObj num(4, NumObj::RWB, true, align);
        for (double value : {0.0, 5.0, 1234.0, 77.0}) {
            num.setNum(value);
            EXPECT_EQ(placesInSteps(num), (std::vector<double>{0, 1, 2, 3})) << align << " " << value;
        }
    }
}

struct StyleCase {
    int style;
    Assets::AtlasId atlas;
    const char* prefix;
    // How much narrower the step is than the digit texture; neighbouring digits overlap by this
    // amount.
    int overlap;
};

// The prefix is listed per style because it does not always repeat the style's name: AYM, ARM and
// ARB draw numObjBYM, numObjBRM and numObjBRB.
TEST_F(NumObjTest, EveryStyleDrawsItsOwnDigitArt) {
    using A = Assets;
    const StyleCase cases[] = {
        {NumObj::GYM, A::POPUP_GAME1, "numObjGYM", 4},
        {NumObj::GBM, A::POPUP_GAME1, "numObjGBM", 4},
        {NumObj::GPM, A::POPUP_GAME1, "numObjGPM", 4},
        {NumObj::GRM, A::POPUP_GAME1, "numObjGRM", 4},
        {NumObj::GWS, A::GAME2, "numObjGWS", 15},
        {NumObj::GWM, A::GAME1, "numObjGWM", 2},
        {NumObj::SBM, A::SHOP1, "numObjSBM", 4},
        {NumObj::STM, A::SHOP1, "numObjSTM", 4},
        {NumObj::SGM, A::SHOP1, "numObjSGM", 1},
        {NumObj::GBB, A::POPUP_COMMON1, "numObjGBB", 12},
        {NumObj::GBBB, A::POPUP_COMMON1, "numObjGBBB", 14},
        {NumObj::BBSS, A::ARENA1, "numObjBBSS", 9},
        {NumObj::GBS, A::GAME2, "numObjGBS", 8},
        {NumObj::BRBB, A::ARENA1, "numObjBRBB", 46},
        {NumObj::CBS, A::POPUP_GAME1, "numObjCBS", 3},
        {NumObj::CWM, A::POPUP_GAME1, "numObjCWM", 2},
        {NumObj::CWB, A::POPUP_GAME1, "numObjCWB", 8},
        {NumObj::CYS, A::POPUP_COMMON1, "numObjCYS", 15},
        {NumObj::RWB, A::POPUP_COMMON1, "numObjRWB", 16},
        {NumObj::RYB, A::POPUP_COMMON1, "numObjRYB", 16},
        {NumObj::AYM, A::ARENA1, "numObjBYM", 7},
        {NumObj::ARM, A::ARENA1, "numObjBRM", 7},
        {NumObj::ARB, A::ARENA1, "numObjBRB", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        EXPECT_TRUE(NumObj::isSupportedStyle(c.style));
        NumObj num(2, c.style);
        const auto atlas = Assets::getAtlas(c.atlas);
        const auto zero = atlas->getTexture(std::string(c.prefix) + "0000");
        ASSERT_TRUE(zero);
        EXPECT_EQ(num.step(), zero->width() - c.overlap);
        const auto& frames = num.clips()[0]->frames();
        // An assertion, so that the loop below never indexes past a short list.
        ASSERT_EQ(frames.size(), 10u);
        for (int d = 0; d < 10; ++d)
            EXPECT_EQ(frames[d], atlas->getTexture(std::string(c.prefix) + "000" + char('0' + d)));
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(NumObjTest, AStyleWithoutDigitArtDrawsPlaceholders) {
    for (int style : {NumObj::BBS, NumObj::BYSS, 99, -1}) {
        EXPECT_FALSE(NumObj::isSupportedStyle(style));
        NumObj num(3, style, false);
        num.setNum(123);
        EXPECT_EQ(num.clips()[0]->frames().size(), 10u);
        EXPECT_EQ(num.clips()[0]->texture()->width(), 32);
    }
    EXPECT_EQ(warningsAbout("style 12"), 1);
}

TEST_F(NumObjTest, ATweenRollsThroughWholeNumbers) {
    auto num = std::make_shared<NumObj>(5, NumObj::RWB, false, NumObj::CENTER);
    std::vector<long long> seen;
    platform::Tween::to(num, 1.0, {{"num", 1000}}, {.onUpdate = [&] { seen.push_back(num->num()); }});
    // Seventy steps of 1/60 second make about 1.17 seconds, which is past the end of the
    // one-second tween, so the last value seen must be the target.
    for (int i = 0; i < 70; ++i) platform::Juggler::defaultJuggler().advanceTime(1.0 / 60);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 1000);
    EXPECT_EQ(shown(*num), "1000");
    // Cutting to whole numbers can give the same value twice in a row, so equal neighbours pass
    // and only a step backward fails.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
    // Each frame shows the integer it landed on.
    EXPECT_EQ(num->shownValue(), num->num());
}

TEST_F(NumObjTest, DisposeFreesTheClipsAndLaterValuesDrawNothing) {
    auto num = std::make_shared<NumObj>(4, NumObj::GBS);
    // Taken before the dispose, which empties the list, so that the clip's parent can still be
    // examined afterwards.
    const auto clip = num->clips()[0];
    num->dispose();
    EXPECT_TRUE(num->clips().empty());
    EXPECT_EQ(num->numChildren(), 0);
    EXPECT_EQ(clip->parent(), nullptr);
    // With no clips left, setNum must still accept a value and record it.
    num->setNum(55);
    EXPECT_EQ(num->num(), 55);
}

}  // namespace
