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
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 1000, 150) << value;
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
}

TEST(RandomTest, WeightedPicksFollowTheWeights) {
    Random random(3);
    int counts[3] = {};
    for (int i = 0; i < 8000; ++i) ++counts[random.weighted({3, 0, 1})];
    EXPECT_NEAR(counts[0], 6000, 250);
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[2], 2000, 250);
    EXPECT_EQ(random.weighted({}), -1);
    EXPECT_EQ(random.weighted({0, -2}), -1);
}

}  // namespace
}  // namespace server
