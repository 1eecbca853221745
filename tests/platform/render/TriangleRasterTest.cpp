// Our own triangle filler: which pixels a triangle takes, what it samples and how it blends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/TriangleRaster.hpp"
#include "support/PixelBuffer.hpp"

using namespace platform;

namespace {

using testsupport::kArgbLayout;
using testsupport::kRgbaBytesLayout;
using testsupport::PixelBuffer;

// A target of ARGB pixels, black unless told.
PixelBuffer rasterTarget(int w, int h, std::uint32_t ground = 0xFF000000u) {
    return PixelBuffer(w, h, ground);
}

// A picture in the layout the textures keep (red in the lowest byte).
PixelBuffer rasterPicture(int w, int h, std::uint32_t rgbaWord) {
    return PixelBuffer(w, h, rgbaWord, kRgbaBytesLayout);
}

// 0xAARRGGBB as the picture's bytes R, G, B, A.
std::uint32_t rgbaWord(std::uint32_t argb) {
    // Alpha and green stay where they are while red and blue change places, so 0xFF643214 becomes
    // 0xFF143264. Tests can then write texels and expected pixels in the same order although
    // picture and target are laid out differently.
    return (argb & 0xFF00FF00u) | (argb & 0xFF) << 16 | ((argb >> 16) & 0xFF);
}

// u and v count texels, not fractions of the picture: a quad showing the whole of a picture 4 wide
// runs u from 0 to 4. The colour factors default to 1, which leaves the texel as it is.
RasterVertex rasterCorner(float x, float y, float u, float v, float r = 1, float g = 1, float b = 1,
                          float a = 1) {
    return {x, y, u, v, r, g, b, a};
}

// The default clip reaches far beyond the small targets used here, so unless a test passes its
// own, only the target's edges bound the drawing.
void fillTriangles(PixelBuffer& target, PixelBuffer& picture, const std::vector<RasterVertex>& vertices,
                   const std::vector<int>& indices,
                   TriangleRaster::Blend blend = TriangleRaster::Blend::NORMAL, bool smoothing = false,
                   TriangleRaster::Box clip = {0, 0, 1 << 20, 1 << 20}) {
    TriangleRaster::draw(target.image(), picture.image(), vertices.data(), int(vertices.size()),
                         indices.data(), int(indices.size()), blend, smoothing, clip);
}

// Whether a point lies inside a convex polygon given counter-clockwise or clockwise.
bool insideOutline(const std::vector<RasterVertex>& outline, double x, double y) {
    // The sign of the cross product tells on which side of an edge the point lies, and a point
    // inside has the same side for every edge. 0 means no edge seen yet; the first edge sets the
    // sign, which is why either winding works.
    int sign = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const RasterVertex& a = outline[i];
        const RasterVertex& b = outline[(i + 1) % outline.size()];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        if (cross == 0) return false;  // on the outline: either side may take it
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return false;
        sign = s;
    }
    return true;
}

// Measures against the whole line through each edge, not just the stretch between its corners, so
// centres outside the shape but in line with an edge count too. At such centres the cover test
// only checks that the pixel was not taken twice.
bool onTheOutline(const std::vector<RasterVertex>& outline, double x, double y) {
    for (size_t i = 0; i < outline.size(); ++i) {
        const RasterVertex& a = outline[i];
        const RasterVertex& b = outline[(i + 1) % outline.size()];
        const double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        // The tolerance catches centres that miss zero by rounding alone, which the exact
        // comparison in insideOutline would put on one side.
        if (std::abs(cross) < 1e-9) return true;
    }
    return false;
}

}  // namespace

// Triangles of one shape, all sharing edges: added over black, each pixel centre inside the
// shape gets the picture exactly once, none outside any.
struct RasterCoverCase {
    std::string name;
    // The outline only judges the result; the vertices and indices are what gets drawn. They
    // differ for the fan, whose centre is a vertex but no corner of the shape.
    std::vector<RasterVertex> outline;  // convex, corners in order
    std::vector<RasterVertex> vertices;
    std::vector<int> indices;
};

// googletest finds this overload through the argument's type and prints the name in its messages
// instead of the struct's bytes.
void PrintTo(const RasterCoverCase& c, std::ostream* os) {
    *os << c.name;
}

class TriangleCover : public ::testing::TestWithParam<RasterCoverCase> {};

TEST_P(TriangleCover, SharedEdgesTakeEveryPixelOnce) {
    const RasterCoverCase& c = GetParam();
    PixelBuffer target = rasterTarget(64, 64);
    PixelBuffer picture = rasterPicture(4, 4, rgbaWord(0xFF0A0A0Au));
    // Adding makes a double hit visible: one pass over black leaves 0x0A0A0A, a second would leave
    // 0x141414. With NORMAL an opaque texel drawn twice would look the same as once.
    fillTriangles(target, picture, c.vertices, c.indices, TriangleRaster::Blend::ADD);
    int taken = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t p = target.at(x, y) & 0xFFFFFF;
            // Comes before the outline is skipped, so a pixel on the outline may be taken or left
            // but still not taken twice. The first double hit ends the case, which spares a
            // message for each further pixel.
            ASSERT_TRUE(p == 0 || p == 0x0A0A0A) << c.name << ": twice at " << x << "," << y;
            const double cx = x + 0.5, cy = y + 0.5;
            if (onTheOutline(c.outline, cx, cy)) continue;
            EXPECT_EQ(p != 0, insideOutline(c.outline, cx, cy)) << c.name << " at " << x << "," << y;
            taken += p != 0;
        }
    // If the filler drew nothing and the outline held no centres, every comparison above would
    // agree; this makes sure some pixels were really compared as drawn.
    EXPECT_GT(taken, 0) << c.name;
}

static std::vector<RasterCoverCase> rasterCoverCases() {
    std::vector<RasterCoverCase> cases;
    const std::vector<RasterVertex> square = {rasterCorner(8, 8, 0, 0), rasterCorner(40, 8, 4, 0),
                                              rasterCorner(40, 40, 4, 4), rasterCorner(8, 40, 0, 4)};
    // The shared edge runs from (8,8) to (40,40), straight through the centres (8.5,8.5),
    // (9.5,9.5) and so on. Exactly one of the two triangles must take each of them: neither leaves
    // a gap, both add twice. The next case does the same with the other diagonal, x + y = 48.
    cases.push_back({"square split down", square, square, {0, 1, 2, 0, 2, 3}});
    cases.push_back({"square split up", square, square, {0, 1, 3, 1, 2, 3}});
    // Turned 45 degrees about (32, 32): its diagonal runs through pixel centres.
    const std::vector<RasterVertex> diamond = {rasterCorner(32, 8, 0, 0), rasterCorner(56, 32, 4, 0),
                                               rasterCorner(32, 56, 4, 4), rasterCorner(8, 32, 0, 4)};
    // The shared edge here is the upright x = 32, which passes between the centres at 31.5 and
    // 32.5. It is the sloping sides, such as y = x - 24, that run through pixel centres.
    cases.push_back({"diamond", diamond, diamond, {0, 1, 2, 2, 3, 0}});
    // A fan of six about its centre, at fractional corners.
    std::vector<RasterVertex> hexagon, fan = {rasterCorner(31.3f, 30.7f, 2, 2)};
    std::vector<int> fanIndices;
    // Corners lie a sixth of a turn apart, 22.4 from the centre, so the shape stays well inside
    // the 64x64 target. The extra 0.2 radians keeps its edges from lying level or upright.
    for (int i = 0; i < 6; ++i) {
        const double angle = i * 3.14159265358979 / 3 + 0.2;
        hexagon.push_back(
            rasterCorner(float(31.3 + 22.4 * std::cos(angle)), float(30.7 + 22.4 * std::sin(angle)), 0, 0));
        // The fan reuses the very floats of the outline, so the shape drawn and the shape judged
        // cannot differ by a rounding.
        fan.push_back(hexagon.back());
        // Vertex 0 is the centre and corner i is vertex 1 + i. The remainder closes the fan: the
        // last triangle, i = 5, is {0, 6, 1}.
        fanIndices.insert(fanIndices.end(), {0, 1 + i, 1 + (i + 1) % 6});
    }
    cases.push_back({"fan of six", hexagon, fan, fanIndices});
    return cases;
}

// googletest accepts only letters, digits and underscores in these names, so the spaced case names
// go through testName first.
INSTANTIATE_TEST_SUITE_P(Shapes, TriangleCover, ::testing::ValuesIn(rasterCoverCases()),
                         [](const auto& named) { return testsupport::testName(named.param.name); });

TEST(TriangleRaster, APictureAtItsSizeLandsTexelForTexelAndMirrored) {
    PixelBuffer picture = rasterPicture(4, 2, 0);
    // Red tells the column and blue the row, so each of the eight texels has a colour of its own
    // and a swapped or shifted one shows.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture.at(x, y) = rgbaWord(0xFF000000u | std::uint32_t(x * 60) << 16 | std::uint32_t(y * 200));
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        PixelBuffer target = rasterTarget(16, 8);
        // Mirroring only runs u the other way. The pixel at x = 5 has its centre half a pixel into
        // the quad, so u is 0.5 (column 0) as given and 3.5 (column 3) when mirrored.
        const float u0 = mirrored ? 4 : 0, u1 = mirrored ? 0 : 4;
        // Smoothing asked, but at its own size the picture takes the nearest texel.
        fillTriangles(target, picture,
                      {rasterCorner(5, 3, u0, 0), rasterCorner(9, 3, u1, 0), rasterCorner(9, 5, u1, 2),
                       rasterCorner(5, 5, u0, 2)},
                      {0, 1, 2, 0, 2, 3}, TriangleRaster::Blend::NORMAL, true);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const int tx = mirrored ? 3 - x : x;
                EXPECT_EQ(target.at(5 + x, 3 + y),
                          0xFF000000u | std::uint32_t(tx * 60) << 16 | std::uint32_t(y * 200))
                    << x << "," << y;
            }
        // The quad covers x from 5 to 9, so the centres at 4.5 and 9.5 lie just outside it and
        // both neighbours must keep the ground.
        EXPECT_EQ(target.at(4, 3), 0xFF000000u);
        EXPECT_EQ(target.at(9, 3), 0xFF000000u);
    }
}

TEST(TriangleRaster, AnEnlargedPictureIsSmoothedOnlyWhenAsked) {
    // Black then white, stretched over 32 pixels.
    PixelBuffer picture = rasterPicture(2, 1, rgbaWord(0xFF000000u));
    picture.at(1, 0) = rgbaWord(0xFFFFFFFFu);
    // Each texel spans 16 pixels, so a pixel's u is its centre divided by 16.
    const std::vector<RasterVertex> quad = {rasterCorner(0, 0, 0, 0), rasterCorner(32, 0, 2, 0),
                                            rasterCorner(32, 4, 2, 1), rasterCorner(0, 4, 0, 1)};
    PixelBuffer sharp = rasterTarget(32, 4), smooth = rasterTarget(32, 4);
    fillTriangles(sharp, picture, quad, {0, 1, 2, 0, 2, 3}, TriangleRaster::Blend::NORMAL, false);
    fillTriangles(smooth, picture, quad, {0, 1, 2, 0, 2, 3}, TriangleRaster::Blend::NORMAL, true);
    // Unsmoothed, the step falls between two pixels: 15.5 / 16 is still in the first texel, 16.5 /
    // 16 already in the second.
    EXPECT_EQ(sharp.at(15, 1) & 0xFF, 0u);
    EXPECT_EQ(sharp.at(16, 1) & 0xFF, 255u);
    // At the ends u is about 0.03 and 1.97, beyond the outermost texel centres at 0.5 and 1.5. The
    // edge texel has to be held there; wrapping round would mix in the opposite colour.
    EXPECT_EQ(smooth.at(0, 1) & 0xFF, 0u);
    EXPECT_EQ(smooth.at(31, 1) & 0xFF, 255u);
    // At pixel 16 u is about 1.03, a little over half way between the two texel centres, which
    // makes about 135. The range leaves room for coarser weights.
    const unsigned middle = smooth.at(16, 1) & 0xFF;
    EXPECT_GT(middle, 100u);
    EXPECT_LT(middle, 160u);
    for (int x = 1; x < 32; ++x) EXPECT_GE(smooth.at(x, 1) & 0xFF, smooth.at(x - 1, 1) & 0xFF) << x;
}

// Colour multiplied in: above 1 brightens (clamped), alpha blends over what is there, adding
// adds the picture times its alpha.
struct RasterColourCase {
    const char* name;
    std::uint32_t texel;   // 0xAARRGGBB
    std::uint32_t ground;  // the target before
    float r, g, b, a;
    TriangleRaster::Blend blend;
    std::uint32_t expected;
};

void PrintTo(const RasterColourCase& c, std::ostream* os) {
    *os << c.name;
}

class TriangleColour : public ::testing::TestWithParam<RasterColourCase> {};

TEST_P(TriangleColour, MultipliesAndBlends) {
    const RasterColourCase& c = GetParam();
    PixelBuffer picture = rasterPicture(2, 2, rgbaWord(c.texel));
    PixelBuffer target = rasterTarget(8, 8, c.ground);
    // All four corners carry the same colour, so the factor is constant across the quad and any
    // pixel could be read.
    const std::vector<RasterVertex> quad = {
        rasterCorner(0, 0, 0, 0, c.r, c.g, c.b, c.a), rasterCorner(8, 0, 2, 0, c.r, c.g, c.b, c.a),
        rasterCorner(8, 8, 2, 2, c.r, c.g, c.b, c.a), rasterCorner(0, 8, 0, 2, c.r, c.g, c.b, c.a)};
    fillTriangles(target, picture, quad, {0, 1, 2, 0, 2, 3}, c.blend);
    // The centre (4.5,4.5) lies on the diagonal both triangles share, so a pixel blended twice
    // would also spoil the see-through and added cases.
    const std::uint32_t got = target.at(4, 4);
    // Channels are compared one by one, alpha included, because a rounding of one level is allowed
    // in each.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 255), int((c.expected >> shift) & 255), 1)
            << c.name << std::hex << ": got " << got << " expected " << c.expected;
}

// The products are clamped channel by channel: in the flash case 100 * 10 and 50 * 10 stop at 255
// while 20 * 10 stays 200, or 0xC8. Half of white over blue 200 gives 127.5 + 100, about 0xE4.
// Adding 128 to the ground's 200, 30 and 0 gives 255, 158 and 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleColour,
    ::testing::Values(RasterColourCase{"plain", 0xFF643214u, 0xFF000000u, 1, 1, 1, 1,
                                       TriangleRaster::Blend::NORMAL, 0xFF643214u},
                      RasterColourCase{"flash burns to white", 0xFF643214u, 0xFF000000u, 10, 10, 10, 1,
                                       TriangleRaster::Blend::NORMAL, 0xFFFFFFC8u},
                      RasterColourCase{"ice keeps red", 0xFF643214u, 0xFF000000u, 1, 20, 50, 1,
                                       TriangleRaster::Blend::NORMAL, 0xFF64FFFFu},
                      RasterColourCase{"halved", 0xFFC86432u, 0xFF000000u, 0.5f, 0.5f, 0.5f, 1,
                                       TriangleRaster::Blend::NORMAL, 0xFF643219u},
                      RasterColourCase{"half seen over blue", 0xFFFFFFFFu, 0xFF0000C8u, 1, 1, 1, 0.5f,
                                       TriangleRaster::Blend::NORMAL, 0xFF8080E4u},
                      RasterColourCase{"half see-through texel", 0x80FF0000u, 0xFF0000FFu, 1, 1, 1, 1,
                                       TriangleRaster::Blend::NORMAL, 0xFF80007Fu},
                      RasterColourCase{"clear texel leaves the ground", 0x00FFFFFFu, 0xFF123456u, 1, 1, 1, 1,
                                       TriangleRaster::Blend::NORMAL, 0xFF123456u},
                      RasterColourCase{"added, clamped", 0xFF808080u, 0xFFC81E00u, 1, 1, 1, 1,
                                       TriangleRaster::Blend::ADD, 0xFFFF9E80u},
                      RasterColourCase{"added at half", 0xFF808080u, 0xFF000000u, 1, 1, 1, 0.5f,
                                       TriangleRaster::Blend::ADD, 0xFF404040u}),
    [](const auto& named) { return testsupport::testName(named.param.name); });

TEST(TriangleRaster, ColoursBlendAcrossATriangle) {
    PixelBuffer picture = rasterPicture(1, 1, rgbaWord(0xFFFFFFFFu));
    PixelBuffer target = rasterTarget(32, 4);
    // The left corners are black and the right ones white over a white texel, so the brightness at
    // x is (x + 0.5) / 32 of 255: about 12 at x = 1, 243 at x = 30 and 131.5 at x = 16.
    fillTriangles(target, picture,
                  {rasterCorner(0, 0, 0, 0, 0, 0, 0), rasterCorner(32, 0, 1, 0, 1, 1, 1),
                   rasterCorner(32, 4, 1, 1, 1, 1, 1), rasterCorner(0, 4, 0, 1, 0, 0, 0)},
                  {0, 1, 2, 0, 2, 3});
    EXPECT_LT(target.at(1, 2) & 0xFF, 20u);
    EXPECT_GT(target.at(30, 2) & 0xFF, 235u);
    EXPECT_NEAR(int(target.at(16, 2) & 0xFF), 132, 6);
}

TEST(TriangleRaster, StaysInsideTheClipAndSkipsWhatCannotBeDrawn) {
    PixelBuffer picture = rasterPicture(4, 4, rgbaWord(0xFFFFFFFFu));
    PixelBuffer target = rasterTarget(32, 32);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<RasterVertex> vertices = {
        rasterCorner(-1e9f, -1e9f, 0, 0), rasterCorner(1e9f, -1e9f, 4, 0),
        rasterCorner(0, 1e9f, 4, 4),  // covers everything
        rasterCorner(nan, 3, 0, 0),       rasterCorner(10, 10, 1, 1),
        rasterCorner(3, 20, 2, 2),  // not a number
        rasterCorner(5, 5, 0, 0),         rasterCorner(10, 10, 1, 1),
        rasterCorner(15, 15, 2, 2)};  // no area
    // Only the huge triangle draws, and only inside the clip; an index past the end is skipped.
    fillTriangles(target, picture, vertices, {3, 4, 5, 6, 7, 8, 0, 1, 99, 0, 1, 2},
                  TriangleRaster::Blend::NORMAL, true, {8, 4, 20, 12});
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inClip = x >= 8 && x < 20 && y >= 4 && y < 12;
            EXPECT_EQ(target.at(x, y), inClip ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
        }
}

TEST(TriangleRaster, TakesOnlyLayoutsItFills) {
    EXPECT_TRUE(TriangleRaster::fills(kArgbLayout, kArgbLayout));
    EXPECT_TRUE(TriangleRaster::fills(kArgbLayout, kRgbaBytesLayout));
    // The target's layout comes first and the picture's second. Red in the lowest byte is accepted
    // for a picture but not for a target.
    EXPECT_FALSE(TriangleRaster::fills(kRgbaBytesLayout, kArgbLayout));
    EXPECT_FALSE(TriangleRaster::fills(kArgbLayout, PixelLayout{24, 16, 8, 0}));
    PixelBuffer picture = rasterPicture(2, 2, rgbaWord(0xFFFFFFFFu));
    PixelBuffer target = rasterTarget(8, 8);
    PixelImage odd = picture.image();
    // Only the layout changes in this copy, so it alone can be the reason why nothing is drawn.
    // The pixel read below lies well inside the triangle and would be white otherwise.
    odd.layout = PixelLayout{24, 16, 8, 0};
    const std::vector<RasterVertex> v = {rasterCorner(0, 0, 0, 0), rasterCorner(8, 0, 2, 0),
                                         rasterCorner(0, 8, 0, 2)};
    const int indices[3] = {0, 1, 2};
    TriangleRaster::draw(target.image(), odd, v.data(), 3, indices, 3, TriangleRaster::Blend::NORMAL, false,
                         {0, 0, 8, 8});
    EXPECT_EQ(target.at(1, 1), 0xFF000000u);
}
