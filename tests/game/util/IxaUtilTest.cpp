#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/util/IxaUtil.hpp"

using platform::Random;

namespace {

class IxaUtilTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::resetForTests(); }
    void TearDown() override { Random::resetForTests(); }
};

TEST_F(IxaUtilTest, ShuffleSwapsScriptedPairsInOrder) {
    // Four elements, four swaps; each swap takes i then j as floor(r * 4).
    std::vector<std::string> list{"a", "b", "c", "d"};
    Random::cosmetic().script({0.0, 0.99,    // swap 0,3 -> d b c a
                               0.25, 0.5,    // swap 1,2 -> d c b a
                               0.6, 0.6,     // swap 2,2 -> unchanged
                               0.75, 0.1});  // swap 3,0 -> a c b d
    IxaUtil::shuffle(list);
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c", "b", "d"}));
    EXPECT_EQ(Random::cosmetic().scriptedLeft(), 0u);
}

TEST_F(IxaUtilTest, ShuffleUsesTheCosmeticStreamUnlessGivenOne) {
    std::array<int, 3> list{1, 2, 3};
    Random::gameplay().script({0.0, 0.7, 0.0, 0.7, 0.0, 0.7});
    Random::cosmetic().script({0.0, 0.7, 0.5, 0.5, 0.5, 0.5});  // swap 0,2 then nothing
    IxaUtil::shuffle(list);
    EXPECT_EQ(list, (std::array<int, 3>{3, 2, 1}));
    EXPECT_EQ(Random::gameplay().scriptedLeft(), 6u);

    IxaUtil::shuffle(list, Random::gameplay());  // swap 0,2 three times
    EXPECT_EQ(list, (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(Random::gameplay().scriptedLeft(), 0u);
}

TEST_F(IxaUtilTest, ShuffleKeepsEveryElementOnce) {
    std::vector<int> empty;
    IxaUtil::shuffle(empty);
    EXPECT_TRUE(empty.empty());

    std::vector<int> one{7};
    IxaUtil::shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // Even a draw of exactly 1 (clamped below 1 by the source) stays inside the list.
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Random::cosmetic().script({1.0, 0.999999999});
    for (int round = 0; round < 50; ++round) IxaUtil::shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(IxaUtilTest, Distance) {
    EXPECT_DOUBLE_EQ(IxaUtil::getDistance(0, 0, 3, 4), 5.0);
    EXPECT_DOUBLE_EQ(IxaUtil::getDistance(3, 4, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(IxaUtil::getDistance(-1.5, 2, -1.5, 2), 0.0);
    EXPECT_DOUBLE_EQ(IxaUtil::getDistance(10, 10, 14.9, 10), 4.9);
}

TEST_F(IxaUtilTest, CharacterClasses) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"", 1},
        {"abcXYZ019", 1},
        {"가", 0},
        {"힣", 0},      // last syllable of the block
        {"ㄱ", 0},      // compatibility jamo
        {"ㆎ", 0},      // last compatibility jamo
        {"abc가!", 0},  // Hangul before the punctuation
        {"abc!가", 2},  // punctuation first
        {"ab 가", 2},   // a space first
        {"nick_name", 2},
        {"日本", 2},  // other scripts are not alphanumeric
        {"é", 2},
        {"\xEA\xB0", 2},  // a cut-off syllable is not Hangul
        {"ab\xFF"
         "가",
         2},                  // a stray byte decides before the syllable
        {"\xE3\x84\xB0", 2},  // U+3130, just before the jamo block
        {"\xEA\xB0\x80"
         "a",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IxaUtil::h_check(c.text), c.expected);
    }
}

}  // namespace
