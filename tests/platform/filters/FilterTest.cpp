/*
 * Draws objects through filters and checks single pixels of the result. Each test puts a quad,
 * image or sprite on the stage, attaches a filter and reads colours back inside the shape, near
 * its edge and far from it. Changes to a live filter, by hand or by a tween, must show in the next
 * pixel read. Colour checks allow a small margin where blending or rounding plays a part, and ask
 * for equality where the filter must leave pixels alone. The last test writes a picture of several
 * filters to disk.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "../animation/ClockFixture.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/BlurFilter.hpp"
#include "platform/filters/BrightnessFilter.hpp"
#include "platform/filters/DropShadowFilter.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/render/Painter.hpp"
#include "platform/textures/Texture.hpp"

namespace platform::testing {

namespace {

// The three helpers split a colour into bytes: 0xC03010 gives 0xC0, 0x30 and 0x10. Bits above the
// red byte are masked off.
unsigned red(unsigned argb) {
    return (argb >> 16) & 0xFF;
}
unsigned green(unsigned argb) {
    return (argb >> 8) & 0xFF;
}
unsigned blue(unsigned argb) {
    return argb & 0xFF;
}

class Filters : public DrawingClockTest {
  protected:
    unsigned pixel(int x, int y) { return stagePixel(x, y); }
    // The stage shares ownership of the quad, so it stays on show even if the caller drops the
    // result.
    QuadPtr quadAt(double x, double y, double w, double h, std::uint32_t color) {
        auto q = std::make_shared<Quad>(w, h, color);
        q->setPosition(x, y);
        fw->stage().addChild(q);
        return q;
    }
};

}  // namespace

TEST_F(Filters, BrightnessWashesTowardWhite) {
    auto q = quadAt(100, 100, 40, 40, 0xC03010);
    auto flash = std::make_shared<BrightnessFilter>(1);
    q->setFilter(flash);
    EXPECT_EQ(pixel(120, 120), 0xFFFFFFu);
    // A quarter of the full range, about 64, is added to each channel. Red would reach 192 + 64 =
    // 256 and stops at 255, which the margin of 1 allows.
    flash->setBrightness(0.25);
    unsigned lit = pixel(120, 120);
    EXPECT_NEAR(red(lit), 0xC0 + 64, 1);
    EXPECT_NEAR(green(lit), 0x30 + 64, 1);
    EXPECT_NEAR(blue(lit), 0x10 + 64, 1);
    flash->setBrightness(0);
    // At 0 the filter is still attached but must give back the exact colour.
    EXPECT_EQ(pixel(120, 120), 0xC03010u);
    EXPECT_EQ(pixel(90, 120), 0x000000u);  // nothing spills outside
    q->setFilter(nullptr);
    EXPECT_EQ(pixel(120, 120), 0xC03010u);
}

TEST_F(Filters, BrightnessKeepsTheShapeOfASoftPicture) {
    // A round, soft-edged picture washed white stays round: its clear corners stay clear.
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance from the picture's centre to the pixel's centre, in units of the radius:
            // near 0 in the middle, 1 at the rim and above 1 in the corners.
            double d = std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 16;
            std::uint8_t* p = &rgba[size_t((y * 32 + x) * 4)];
            p[0] = 0x20, p[1] = 0x40, p[2] = 0xC0;
            // Alpha falls evenly from the centre outward. The clamp keeps corners, where 1 - d is
            // negative, at 0.
            p[3] = std::uint8_t(std::clamp(1 - d, 0.0, 1.0) * 255);
        }
    // A blue stage shows through wherever the picture is clear, so whitened corners would be
    // noticed.
    fw->stage().setColor(0x000080);
    auto dot = std::make_shared<Image>(Texture::fromPixels(32, 32, rgba));
    dot->setPosition(100, 100);
    fw->stage().addChild(dot);
    dot->setFilter(std::make_shared<BrightnessFilter>(1));
    unsigned centre = pixel(116, 116);
    EXPECT_GT(red(centre), 0xE8u);
    EXPECT_EQ(red(centre), green(centre));
    // This is pixel (1, 1) of the picture, at d = 1.28 and so fully clear.
    EXPECT_EQ(pixel(101, 101), 0x000080u);
    // Picture pixel (16, 27) has d = 0.72 and alpha near 0.28, so red rises from 0 to about 69 and
    // blue from 128 to about 162.
    unsigned rim = pixel(116, 127);  // three quarters out: a quarter white over the stage
    EXPECT_NEAR(red(rim), 0xFF * 0.27, 12);
    EXPECT_NEAR(blue(rim), 0x80 + (0xFF - 0x80) * 0.27, 12);
}

TEST_F(Filters, BrightnessIsTweenedBackToNormal) {
    // A white flash: the filter at 1, tweened to 0 in 0.3 s.
    auto word = quadAt(50, 50, 60, 20, 0x2040C0);
    auto flash = std::make_shared<BrightnessFilter>(1);
    word->setFilter(flash);
    Tween::to(flash, 0.3, {{"brightness", 0.0}});
    // Half of the 18 frames in this test: the tween is under way here and must have landed exactly
    // on 0 after the other nine.
    for (int i = 0; i < 9; ++i) fw->advanceFrame();
    EXPECT_GT(flash->brightness(), 0);
    EXPECT_LT(flash->brightness(), 0.5);
    unsigned half = pixel(80, 60);
    EXPECT_GT(red(half), 0x20u);
    for (int i = 0; i < 9; ++i) fw->advanceFrame();
    EXPECT_EQ(flash->brightness(), 0);
    EXPECT_EQ(pixel(80, 60), 0x2040C0u);
}

TEST_F(Filters, BlurSoftensEdges) {
    auto q = quadAt(100, 80, 60, 60, 0xFFFFFF);
    q->setFilter(std::make_shared<BlurFilter>(8, 8));
    // The quad starts at x = 100, so 98 lies in the blurred fringe and 80 is beyond its reach. The
    // centre is 30 pixels from each edge and stays almost white.
    unsigned centre = pixel(130, 110), edgeOutside = pixel(98, 110), far = pixel(80, 110);
    EXPECT_GT(red(centre), 240u);
    EXPECT_GT(red(edgeOutside), 20u);
    EXPECT_LT(red(edgeOutside), 200u);
    EXPECT_EQ(far, 0x000000u);
}

TEST_F(Filters, GlowSurroundsTheShapeInItsColour) {
    auto q = quadAt(100, 80, 60, 30, 0xFFFFFF);
    q->setFilter(std::make_shared<GlowFilter>(0x00FF00, 1.0, 10, 10, 2));
    unsigned inside = pixel(130, 95), near = pixel(97, 95), far = pixel(60, 95);
    EXPECT_EQ(inside, 0xFFFFFFu);  // the object stays on top
    EXPECT_GT(green(near), 60u);
    // Low red beside a white quad shows that the fringe takes the glow's colour, not a smear of
    // the object's own.
    EXPECT_LT(red(near), 10u);
    EXPECT_EQ(far, 0x000000u);
}

TEST_F(Filters, DropShadowFallsTowardItsAngle) {
    fw->stage().setColor(0xE0E0E0);
    auto q = quadAt(100, 80, 50, 50, 0xFF8000);
    q->setFilter(std::make_shared<DropShadowFilter>(8, 45, 0x000000, 1.0, 4, 4, 1));
    // A shift of 8 at 45 degrees is about 5.7 right and 5.7 down. The first point is outside the
    // quad, which ends at (150, 130), but under the shadow.
    unsigned belowRight = pixel(154, 134), aboveLeft = pixel(96, 76);
    EXPECT_LT(red(belowRight), 0x80u);
    EXPECT_EQ(aboveLeft, 0xE0E0E0u);
    EXPECT_EQ(pixel(125, 105), 0xFF8000u);
}

TEST_F(Filters, AFilteredContainerKeepsItsTransformAlphaAndChildren) {
    auto group = std::make_shared<Sprite>();
    group->setPosition(200, 120);
    group->setRotation(0.3);
    group->setScale(1.5);
    auto a = std::make_shared<Quad>(20, 20, 0xFF0000);
    auto b = std::make_shared<Quad>(20, 20, 0x0000FF);
    b->setX(30);
    group->addChild(a);
    group->addChild(b);
    fw->stage().addChild(group);
    // Undoing the move, turn and scale puts this point near (9, 8) in the group, inside the red
    // quad.
    unsigned plainA = pixel(210, 135);
    // A brightness of 0 changes no colour, so a difference here could only come from drawing the
    // group through a filter.
    group->setFilter(std::make_shared<BrightnessFilter>(0));
    EXPECT_EQ(pixel(210, 135), plainA);
    group->setAlpha(0.5);
    unsigned halfA = pixel(210, 135);
    // Half of 255 over a black stage gives about 128.
    EXPECT_NEAR(red(halfA), 128, 2);
    EXPECT_EQ(blue(halfA), 0u);
}

TEST_F(Filters, ReplacingAFilterFreesTheOldOne) {
    // Counts calls of dispose, then passes on to the base class so that its own clean-up still
    // happens.
    struct Counting : public BrightnessFilter {
        int* disposed;
        explicit Counting(int* d) : disposed(d) {}
        void dispose() override {
            ++*disposed;
            BrightnessFilter::dispose();
        }
    };
    int disposed = 0;
    auto q = quadAt(10, 10, 10, 10, 0xFFFFFF);
    q->setFilter(std::make_shared<Counting>(&disposed));
    q->setFilter(std::make_shared<GlowFilter>());
    // Exactly one: the old filter is disposed as it is replaced, and not a second time.
    EXPECT_EQ(disposed, 1);
}

TEST_F(Filters, ASnapshotOfFilteredObjects) {
    fw->stage().setColor(0x203040);
    auto word = quadAt(20, 30, 100, 40, 0x2060FF);
    auto flash = std::make_shared<BrightnessFilter>(0.6);
    word->setFilter(flash);
    auto caption = quadAt(150, 35, 90, 30, 0x00FFFC);
    caption->setFilter(std::make_shared<GlowFilter>(0x0582BE, 1.0, 10, 10, 2.7));
    auto nick = quadAt(270, 35, 100, 30, 0xFFFFFF);
    nick->setFilter(std::make_shared<DropShadowFilter>(0, 45, 0x000000, 1.0, 4, 4, 2));
    auto soft = quadAt(40, 130, 80, 80, 0xFFCC00);
    soft->setFilter(std::make_shared<BlurFilter>(12, 4));
    auto shadowed = quadAt(170, 130, 70, 70, 0xFF4040);
    shadowed->setFilter(std::make_shared<DropShadowFilter>(10, 45, 0x000000, 0.8, 8, 8, 1));
    auto turned = quadAt(320, 170, 50, 25, 0xFFFFFF);
    // The pivot is the middle of the 50 x 25 quad, so it turns in place about (320, 170).
    turned->setPivotX(25);
    turned->setPivotY(12.5);
    turned->setRotation(0.6);
    turned->setFilter(std::make_shared<GlowFilter>(0xFF00FF, 1.0, 8, 8, 2));
    auto path = std::filesystem::path(DINO_BUILD_DIR) / "snapshots" / "filters.png";
    // The folder may not exist yet in a fresh build directory, so it is made before the picture is
    // written.
    std::filesystem::create_directories(path.parent_path());
    fw->render();
    ASSERT_TRUE(fw->snapshot(path));
    // There are six quads, so more than six draws means the filters added passes of their own.
    EXPECT_GT(fw->painter().drawCount(), 6);
}

}  // namespace platform::testing
