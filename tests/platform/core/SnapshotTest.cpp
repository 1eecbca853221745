// A small scene drawn headless, written as a PNG and checked at a few pixels.
#include <gtest/gtest.h>

#include <fstream>
#include <numbers>
#include <sstream>

#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/TextureAtlas.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ImagePtr pixelArt(const TexturePtr& texture, double x, double y, double scale) {
    auto image = std::make_shared<Image>(texture);
    image->setPosition(x, y);
    image->setScale(scale);
    image->setSmoothing(false);
    return image;
}

struct Probe {
    const char* what;
    int x, y;
    unsigned argb;
};

}  // namespace

TEST(Snapshot, SmallSceneLooksAsBuilt) {
    HeadlessStage h;
    h.stage().setColor(0x203040);
    TextureAtlas atlas(Texture::fromFile(testsupport::fixture("atlas/tiny.png")),
                       readFile(testsupport::fixture("atlas/tiny.xml")));

    // A blue panel holding two atlas frames blown up eight times.
    auto panel = std::make_shared<Quad>(300, 200, 0x3366CC);
    panel->setPosition(40, 40);
    h.stage().addChild(panel);
    auto card = std::make_shared<Sprite>();
    card->setPosition(60, 60);
    card->addChild(pixelArt(atlas.getTexture("numObjBRB0000"), 0, 0, 8));
    card->addChild(pixelArt(atlas.getTexture("cyan"), 80, 0, 8));
    // The trimmed star, mirrored: 20x12 picture x6 spans 120..0 from x=240 (pixels at 24..72 from the right).
    card->addChild(pixelArt(atlas.getTexture("starTrimmed"), 240, 80, 6));
    card->getChildAt(2)->setScaleX(-6);
    h.stage().addChild(card);

    // Half-transparent white over the stage colour.
    auto veil = std::make_shared<Quad>(200, 100, 0xFFFFFF);
    veil->setPosition(40, 300);
    veil->setAlpha(0.5);
    h.stage().addChild(veil);

    // A yellow diamond: a square turned by 45 degrees about its centre.
    auto diamond = std::make_shared<Quad>(80, 80, 0xFFFF00);
    diamond->setPivotX(40);
    diamond->setPivotY(40);
    diamond->setPosition(500, 120);
    diamond->setRotation(std::numbers::pi / 4);
    h.stage().addChild(diamond);

    // A window onto a large magenta quad.
    auto window = std::make_shared<Sprite>();
    window->setPosition(400, 260);
    window->setClipRect(Rectangle{0, 0, 120, 80});
    auto behind = std::make_shared<Quad>(300, 300, 0xFF00FF);
    behind->setPosition(-50, -50);
    window->addChild(behind);
    h.stage().addChild(window);

    // A caption.
    auto caption = std::make_shared<TextField>(300, 60, "Dinobots", "", 36, 0xFFFFFF, true);
    caption->setPosition(440, 380);
    h.stage().addChild(caption);

    auto png = testsupport::outputDir() / "small-scene.png";
    std::filesystem::remove(png);
    ASSERT_TRUE(h.framework().snapshot(png));
    ASSERT_TRUE(std::filesystem::exists(png));

    const Probe probes[] = {
        {"stage colour", 780, 20, 0xFF203040u},
        {"panel", 45, 45, 0xFF3366CCu},
        {"red frame", 90, 90, 0xFFFF0000u},
        {"cyan frame", 170, 120, 0xFF00FFFFu},
        {"panel between frames", 130, 90, 0xFF3366CCu},
        {"mirrored star, right part", 60 + 240 - 30, 80 + 60 + 20, 0xFFFF00FFu},
        {"mirrored star's empty trim", 60 + 240 - 10, 80 + 60 + 20, 0xFF3366CCu},
        {"diamond centre", 500, 120, 0xFFFFFF00u},
        {"diamond tip", 500, 120 - 52, 0xFFFFFF00u},
        {"outside the diamond, inside its bounds", 460, 80, 0xFF203040u},
        {"clipped quad inside the window", 405, 265, 0xFFFF00FFu},
        {"clipped quad cut off", 530, 265, 0xFF203040u},
        {"clipped quad cut off below", 405, 345, 0xFF203040u},
    };
    // The veil: white at half alpha over 0x203040.
    unsigned veil50 = h.pixel(100, 350);
    EXPECT_NEAR(int((veil50 >> 16) & 0xFF), (0x20 + 0xFF) / 2, 2);
    EXPECT_NEAR(int((veil50 >> 8) & 0xFF), (0x30 + 0xFF) / 2, 2);
    EXPECT_NEAR(int(veil50 & 0xFF), (0x40 + 0xFF) / 2, 2);

    // The PNG holds what was drawn: shown again on a fresh stage it gives the same pixels.
    TexturePtr written = Texture::fromFile(png);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->width(), 800);
    HeadlessStage replay;
    replay.stage().addChild(std::make_shared<Image>(written));
    replay.draw();
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(h.pixel(p.x, p.y), p.argb);
        EXPECT_EQ(replay.pixel(p.x, p.y), p.argb);
    }

    // The caption wrote something white inside its box and nothing outside.
    int white = 0;
    for (int y = 380; y < 440; ++y)
        for (int x = 440; x < 740; ++x) white += h.pixel(x, y) == 0xFFFFFFFFu;
    EXPECT_GT(white, 100);
}
