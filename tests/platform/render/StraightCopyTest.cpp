// Straight copies onto the headless surface: a rectangle of a picture pixel for pixel, and a
// kept picture by its runs of clear, solid and partly clear pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/render/PixelBlend.hpp"
#include "platform/render/PixelRuns.hpp"
#include "platform/render/RectCopy.hpp"
#include "support/PixelBuffer.hpp"

using namespace platform;

namespace {

using testsupport::PixelBuffer;

// A picture with every kind of run in each row: clear, solid, partly clear, solid again.
PixelBuffer mixedRunsPicture() {
    PixelBuffer p(12, 3, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            std::uint32_t alpha = x < 3 ? 0 : x < 6 ? 255 : x < 9 ? std::uint32_t(60 + 40 * y) : 255;
            p.at(x, y) = alpha << 24 | std::uint32_t(20 * x) << 16 | std::uint32_t(80 * y) << 8 | 0x33;
        }
    return p;
}

}  // namespace

TEST(PixelRuns, BlendsAsEveryPixelBlendedOnItsOwn) {
    PixelBuffer picture = mixedRunsPicture();
    const PixelRuns runs(picture.image());
    // At several places, partly off the target and inside a clip.
    struct RunsPlace {
        int x, y;
        TriangleRaster::Box clip;
    };
    for (const RunsPlace& place : {RunsPlace{2, 1, {0, 0, 20, 8}}, RunsPlace{-4, -1, {0, 0, 20, 8}},
                                   RunsPlace{14, 6, {0, 0, 20, 8}}, RunsPlace{1, 1, {5, 2, 9, 3}}}) {
        SCOPED_TRACE(testing::Message() << place.x << "," << place.y);
        PixelBuffer target(20, 8, 0xFF102030u), expected(20, 8, 0xFF102030u);
        runs.blend(target.image(), picture.image(), place.x, place.y, place.clip);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x) {
                const int sx = x - place.x, sy = y - place.y;
                const bool inClip = x >= place.clip.left && x < place.clip.right && y >= place.clip.top &&
                                    y < place.clip.bottom;
                if (!inClip || sx < 0 || sy < 0 || sx >= 12 || sy >= 3) continue;
                const std::uint32_t s = picture.at(sx, sy);
                if ((s >> 24) == 0) continue;
                expected.at(x, y) = pixelblend::over(expected.at(x, y), int((s >> 16) & 255),
                                                     int((s >> 8) & 255), int(s & 255), int(s >> 24));
            }
        EXPECT_EQ(target.data, expected.data);
    }
}

TEST(PixelRuns, RefusesAnotherPicture) {
    PixelBuffer picture = mixedRunsPicture(), other(5, 5, 0xFFFFFFFFu);
    const PixelRuns runs(picture.image());
    PixelBuffer target(20, 8, 0xFF000000u);
    runs.blend(target.image(), other.image(), 0, 0, {0, 0, 20, 8});
    EXPECT_EQ(target.at(1, 1), 0xFF000000u);
}

TEST(RectCopy, CopiesTheRectangleRedAndBlueInTheirPlaces) {
    // The picture keeps red in its lowest byte; the target in its third.
    PixelBuffer picture(4, 4, 0, testsupport::kRgbaBytesLayout);
    picture.at(1, 1) = 0xFF332211u;          // red 0x11, green 0x22, blue 0x33
    picture.at(2, 1) = 0x00FFFFFFu;          // clear
    picture.at(1, 2) = 0x80000000u | 0xFFu;  // red at half
    PixelBuffer target(8, 8, 0xFF000000u);
    RectCopy::draw(target.image(), picture.image(), {1, 1, 2, 2}, 5, 3, TriangleRaster::Blend::NORMAL,
                   0xFFFFFF, 255, {0, 0, 8, 8});
    EXPECT_EQ(target.at(5, 3), 0xFF112233u);
    EXPECT_EQ(target.at(6, 3), 0xFF000000u);
    EXPECT_EQ(target.at(5, 4), 0xFF800000u);
    EXPECT_EQ(target.at(4, 3), 0xFF000000u);
    EXPECT_EQ(target.at(7, 3), 0xFF000000u);
}

// A tint, an alpha and adding, on one solid grey pixel over a known ground.
struct RectCopyCase {
    const char* name;
    std::uint32_t tint;
    int alpha;
    TriangleRaster::Blend blend;
    std::uint32_t ground, expected;
};

void PrintTo(const RectCopyCase& c, std::ostream* os) {
    *os << c.name;
}

class RectCopyColour : public ::testing::TestWithParam<RectCopyCase> {};

TEST_P(RectCopyColour, MultipliesAndBlends) {
    const RectCopyCase& c = GetParam();
    PixelBuffer picture(1, 1, 0xFFC8C8C8u);
    PixelBuffer target(1, 1, c.ground);
    RectCopy::draw(target.image(), picture.image(), {0, 0, 1, 1}, 0, 0, c.blend, c.tint, c.alpha,
                   {0, 0, 1, 1});
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((target.at(0, 0) >> shift) & 255), int((c.expected >> shift) & 255), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectCopyColour,
    ::testing::Values(
        RectCopyCase{"tinted red", 0xFF0000, 255, TriangleRaster::Blend::NORMAL, 0xFF000000u, 0xFFC80000u},
        RectCopyCase{"half seen", 0xFFFFFF, 128, TriangleRaster::Blend::NORMAL, 0xFF000000u, 0xFF646464u},
        RectCopyCase{"added, clamped", 0xFFFFFF, 255, TriangleRaster::Blend::ADD, 0xFF6400FFu, 0xFFFFC8FFu},
        RectCopyCase{"not seen", 0xFFFFFF, 0, TriangleRaster::Blend::NORMAL, 0xFF123456u, 0xFF123456u}));

TEST(RectCopy, LeavesOutWhatFallsOutsideThePictureTheTargetOrTheClip) {
    PixelBuffer picture(4, 4, 0xFFFFFFFFu);
    PixelBuffer target(8, 8, 0xFF000000u);
    // The rectangle runs past the picture's corner; the copy lands partly off the target.
    RectCopy::draw(target.image(), picture.image(), {2, 2, 6, 6}, -1, 5, TriangleRaster::Blend::NORMAL,
                   0xFFFFFF, 255, {0, 0, 8, 7});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Picture columns 2..3 land on x -1..0, rows 2..3 on y 5..6; the clip stops at row 7.
            const bool white = x == 0 && (y == 5 || y == 6);
            EXPECT_EQ(target.at(x, y), white ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
}
