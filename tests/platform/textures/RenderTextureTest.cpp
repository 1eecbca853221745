/*
 * Checks drawing display objects into a texture and showing that texture on the stage through an
 * image. Objects are drawn straight from the test without being on the stage, and pixels are then
 * read from the texture as alpha, red, green and blue, or from the stage as colour alone. Most
 * tests use the framework of their fixture for painting; the last has none and must hand over a
 * painter itself. Two tests also write snapshots into the build folder.
 */
#include <filesystem>
#include <memory>

#include "../animation/ClockFixture.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/render/Painter.hpp"
#include "platform/text/FontRegistry.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"

namespace platform::testing {

namespace {
using RenderTextures = DrawingClockTest;
}  // namespace

TEST_F(RenderTextures, DrawsObjectsAtTheirPositionAndClears) {
    auto rt = RenderTexture::create(190, 50);
    EXPECT_EQ(rt->width(), 190);
    EXPECT_EQ(rt->pixelAt(10, 10), 0u);
    // Covers x 10 to 110 and y 28 to 48 once placed, so (50, 35) is inside and (50, 10) above it.
    Quad line(100, 20, 0x00FFFC);
    line.setPosition(10, 28);
    ASSERT_TRUE(rt->draw(line));
    EXPECT_EQ(rt->pixelAt(50, 35), 0xFF00FFFCu);
    EXPECT_EQ(rt->pixelAt(50, 10), 0u);
    // A second object goes over the first; half alpha mixes.
    Quad over(20, 50, 0xFF0000);
    over.setPosition(40, 0);
    over.setAlpha(0.5);
    rt->draw(over);
    std::uint32_t mixed = rt->pixelAt(50, 35);
    EXPECT_EQ(mixed >> 24, 0xFFu);
    // Half of 255 red is about 128, and half of the 252 blue underneath is 126.
    EXPECT_NEAR(double((mixed >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(double(mixed & 0xFF), 126, 2);
    // Nothing was drawn below this point, so the half alpha itself remains in the texture.
    std::uint32_t alone = rt->pixelAt(50, 5);
    EXPECT_NEAR(double(alone >> 24), 128, 2);
    EXPECT_EQ((alone >> 16) & 0xFF, 0xFFu);  // straight alpha: the colour stays full
    rt->clear();
    EXPECT_EQ(rt->pixelAt(50, 35), 0u);
    // The fill colour includes alpha in its top byte; without an argument the texture becomes
    // fully transparent.
    rt->clear(0xFF102030);
    EXPECT_EQ(rt->pixelAt(0, 0), 0xFF102030u);
}

TEST_F(RenderTextures, ShowsThroughAnImageAndKeepsFiltersOfWhatWasDrawn) {
    auto rt = RenderTexture::create(120, 60);
    auto text = std::make_shared<Quad>(60, 14, 0x00FFFC);  // stands in for a caption line
    text->setPosition(30, 23);
    text->setFilter(std::make_shared<GlowFilter>(0x006BC4, 1.0, 10, 10, 2.7));
    ASSERT_TRUE(rt->draw(*text));
    // The glow spilled into the texture around the line.
    std::uint32_t glow = rt->pixelAt(25, 30);
    EXPECT_GT(glow >> 24, 40u);
    EXPECT_GT(glow & 0xFF, 0x80u);

    auto image = std::make_shared<Image>(rt);
    image->setPosition(200, 100);
    fw->stage().addChild(image);
    // Texture point (60, 30) plus the image's position (200, 100) gives stage point (260, 130).
    EXPECT_EQ(stagePixel(200 + 60, 100 + 30), 0x00FFFCu);
    unsigned halo = stagePixel(200 + 25, 100 + 30);
    EXPECT_GT(halo & 0xFF, 0x30u);
    EXPECT_EQ(stagePixel(10, 10), 0x000000u);

    // Drawn again after a refresh, the image shows the new picture at once.
    rt->clear();
    Quad mark(10, 10, 0xFF0000);
    rt->draw(mark);
    EXPECT_EQ(stagePixel(205, 105), 0xFF0000u);
    // The centre of the old caption must be gone, as the image shows the texture itself and not an
    // earlier copy.
    EXPECT_EQ(stagePixel(260, 130), 0x000000u);

    auto path = std::filesystem::path(DINO_BUILD_DIR) / "snapshots" / "render_texture.png";
    // Does nothing when the folder already exists.
    std::filesystem::create_directories(path.parent_path());
    rt->clear();
    rt->draw(*text);
    rt->draw(mark);
    fw->render();
    ASSERT_TRUE(fw->snapshot(path));

    rt->dispose();
    // The image is still on the stage after the dispose and must draw as nothing, while further
    // drawing into the texture returns false.
    EXPECT_EQ(stagePixel(260, 130), 0x000000u);
    EXPECT_FALSE(rt->draw(mark));
}

TEST_F(RenderTextures, ACaptionStampsTwoGlowingTextLinesOnce) {
    // The pre-battle caption: two text fields never shown themselves, drawn with their glow
    // into a 190 x 50 texture that one image shows.
    auto rt = RenderTexture::create(190, 50);
    // One filter object serves both fields.
    auto glow = std::make_shared<GlowFilter>(0x006BC4, 1.0, 10, 10, 2.7);
    TextField name(190, 24, "Lv.12 Tyrannosaurus", "godo", 18, 0x00FFFC, true);
    name.setHAlign(HAlign::CENTER);
    name.setAutoScale(true);
    name.setFilter(glow);
    TextField power(190, 20, "Power 4,520", "godo", 14, 0x00FFFC, true);
    power.setHAlign(HAlign::CENTER);
    power.setAutoScale(true);
    power.setY(28);
    power.setFilter(glow);
    rt->clear();
    rt->draw(name);
    rt->draw(power);
    int lit = 0;
    // Counts pixels that are more than half opaque; the comparison adds 1 or 0.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 190; ++x) lit += (rt->pixelAt(x, y) >> 24) > 0x80;
    EXPECT_GT(lit, 300);
    auto image = std::make_shared<Image>(rt);
    image->setPosition(105, 95);
    fw->stage().setColor(0x1A1A2A);
    fw->stage().addChild(image);
    fw->render();
    auto path = std::filesystem::path(DINO_BUILD_DIR) / "snapshots" / "render_texture_caption.png";
    std::filesystem::create_directories(path.parent_path());
    EXPECT_TRUE(fw->snapshot(path));
    FontRegistry::closeAll();  // the font cache lives for the run; tests leave it empty
}

TEST_F(RenderTextures, DrawsAContainerWithItsTransform) {
    auto rt = RenderTexture::create(100, 100);
    Sprite group;
    group.setPosition(50, 50);
    group.setScale(2);
    auto dot = std::make_shared<Quad>(10, 10, 0xFFFFFF);
    dot->setPosition(-5, -5);
    group.addChild(dot);
    // The dot spans -5 to 5, scale 2 makes that -10 to 10, and the position moves it to 40 to 60.
    // So (41, 41) is just inside and (38, 50) just outside.
    rt->draw(group);
    EXPECT_EQ(rt->pixelAt(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(rt->pixelAt(41, 41), 0xFFFFFFFFu);
    EXPECT_EQ(rt->pixelAt(38, 50), 0u);
}

TEST(RenderTextureWithoutFramework, RefusesToDrawWithoutAPainter) {
    // Clears the memory of once-only messages, so the warning is counted even if an earlier test
    // already caused it.
    Log::resetOnce();
    int warnings = 0;
    // The sink refers to the local counter, so it has to be removed before the test ends.
    Log::setSink([&](const std::string& level, const std::string&) { warnings += level == "warn"; });
    RenderTexture rt(10, 10);
    Quad q(5, 5);
    EXPECT_FALSE(rt.draw(q));
    EXPECT_EQ(warnings, 1);
    Log::setSink(nullptr);
    // With a painter of its own it draws.
    HeadlessBackend backend(10, 10);
    // A reference into the backend, which must therefore outlive the draw call.
    Painter& painter = backend.painter();
    // The same texture and quad that were refused above now work, so only the painter was lacking.
    EXPECT_TRUE(rt.draw(q, 1.0, &painter));
    EXPECT_EQ(rt.pixelAt(2, 2), 0xFFFFFFFFu);
}

}  // namespace platform::testing
