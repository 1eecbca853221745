// The shelf packer places frames apart on one power-of-two page, or says they do not fit.
#include <gtest/gtest.h>

#include <random>

#include "assets/generator/ShelfPacker.hpp"

namespace {

using assetgen::ShelfPacker;

// v & (v - 1) clears the lowest set bit, which leaves 0 when there was just one: 128 & 127 is 0,
// but 96 & 95 is 64. Zero would pass that test, hence v > 0.
bool powerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

TEST(ShelfPacker, PlacesEveryRectangleApartInsideThePage) {
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(1, 300);
    std::vector<std::pair<int, int>> sizes;
    for (int i = 0; i < 120; ++i) sizes.emplace_back(side(rng), side(rng));
    auto packed = ShelfPacker().pack(sizes);
    ASSERT_TRUE(packed);
    EXPECT_TRUE(powerOfTwo(packed->pageWidth));
    EXPECT_TRUE(powerOfTwo(packed->pageHeight));
    ASSERT_EQ(packed->places.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto& p = packed->places[i];
        EXPECT_EQ(p.w, sizes[i].first);
        EXPECT_EQ(p.h, sizes[i].second);
        // Places start at 1, not 0: a pixel of padding stays free along the left and top edges.
        EXPECT_GE(p.x, 1);
        EXPECT_GE(p.y, 1);
        EXPECT_LE(p.x + p.w, packed->pageWidth);
        EXPECT_LE(p.y + p.h, packed->pageHeight);
        for (size_t j = 0; j < i; ++j) {
            const auto& q = packed->places[j];
            // Apart means one ends at or before the other's start on either axis, so touching
            // edges are allowed.
            bool apart = p.x + p.w <= q.x || q.x + q.w <= p.x || p.y + p.h <= q.y || q.y + q.h <= p.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    }
}

// The area is compared, not the sides. A 100 pixel square does not fit a side of 64, so 128 x 128
// is the least. An empty list succeeds with no places.
TEST(ShelfPacker, ChoosesTheSmallestPage) {
    auto one = ShelfPacker().pack({{100, 100}});
    ASSERT_TRUE(one);
    EXPECT_EQ(one->pageWidth * one->pageHeight, 128 * 128);
    auto empty = ShelfPacker().pack({});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->places.empty());
}

TEST(ShelfPacker, RefusesWhatDoesNotFitOnePage) {
    EXPECT_FALSE(ShelfPacker().pack({{2048, 10}})) << "no room for the padding";
    EXPECT_FALSE(ShelfPacker().pack({{1500, 1500}, {1500, 1500}}));
    EXPECT_FALSE(ShelfPacker(256).pack({{200, 200}, {200, 200}}));
}

}  // namespace
