/*
 * Checks the random source in its two modes: a seeded sequence that can be repeated, and a script
 * of fractions that decides draws first and then gives way to the seed. The statistical checks use
 * fixed seeds, so they give the same counts on each run.
 */
#include "server/Random.hpp"

#include <gtest/gtest.h>

#include <map>

namespace server {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameOutcomes) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, RangesAndUnitsStayInBounds) {
    Random random(1);
    std::map<std::int64_t, int> seen;
    for (int i = 0; i < 6000; ++i) {
        const std::int64_t v = random.range(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++seen[v];
        const double u = random.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u);
    // 6000 draws over six values make about 1000 each.
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 1000, 150) << value;
    EXPECT_EQ(random.range(5, 5), 5);
    // A reversed range gives its lower bound instead of failing.
    EXPECT_EQ(random.range(5, 2), 5);
}

TEST(RandomTest, WeightedPicksFollowTheWeights) {
    Random random(3);
    int counts[3] = {};
    for (int i = 0; i < 8000; ++i) ++counts[random.weighted({3, 0, 1})];
    // The weights add up to 4, so the first expects 3/4 of 8000 and the last 1/4.
    EXPECT_NEAR(counts[0], 6000, 250);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2], 2000, 250);
    EXPECT_EQ(random.weighted({}), -1);
    // A negative weight counts as none, and with nothing to pick from the result is -1.
    EXPECT_EQ(random.weighted({0, -2}), -1);
}

TEST(RandomTest, AScriptDecidesEachDrawBeforeTheSeedGoesOn) {
    Random scripted = Random::scripted({0.0, 0.999, 0.5, 0.5, 0.76, 1.0, -3}, 5);
    EXPECT_EQ(scripted.scriptedLeft(), 7u);
    EXPECT_EQ(scripted.range(1, 6), 1);
    EXPECT_EQ(scripted.range(1, 6), 6);
    EXPECT_EQ(scripted.range(7, 7), 7) << "one possible value takes no fraction";
    // 0.5 of ten possible values is 5, counted from 0.
    EXPECT_EQ(scripted.range(0, 9), 5);
    EXPECT_DOUBLE_EQ(scripted.unit(), 0.5);
    EXPECT_EQ(scripted.weighted({3, 0, 1}), 2) << "0.76 of 4 lies past the first weight's 3";
    EXPECT_EQ(scripted.weighted({1, 1}), 1) << "1 is taken as just below 1";
    EXPECT_FALSE(scripted.chance(0.0)) << "below 0 is taken as 0, and 0 is no chance";
    EXPECT_EQ(scripted.scriptedLeft(), 0u);
    // Then the seeded sequence, as if no script had been there.
    Random seeded(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(scripted.next(), seeded.next());
    scripted.script({0.25});
    // A script can also be added later: 0.25 of four values is 1.
    EXPECT_EQ(scripted.range(0, 3), 1);
}

}  // namespace
}  // namespace server
