// What the tree draws: alpha through containers, blend modes, mirrored and turned pictures.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "support/HeadlessStage.hpp"
#include "support/OrientationTexture.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

using testsupport::kBlack;
using testsupport::kBlue;
using testsupport::kRed;

int red(unsigned p) {
    return int((p >> 16) & 0xFF);
}
int green(unsigned p) {
    return int((p >> 8) & 0xFF);
}
int blue(unsigned p) {
    return int(p & 0xFF);
}

using testsupport::orientationTexture;

ImagePtr orientationImage(double x, double y, double scale) {
    auto image = std::make_shared<Image>(orientationTexture());
    image->setPosition(x, y);
    image->setScale(scale);
    image->setSmoothing(false);
    return image;
}

}  // namespace

TEST(Drawing, AlphaMultipliesDownTheTreeAndIsClamped) {
    HeadlessStage h;
    auto outer = std::make_shared<Sprite>();
    outer->setAlpha(0.5);
    auto quad = std::make_shared<Quad>(50, 50, 0xFFFFFF);
    quad->setAlpha(0.5);
    outer->addChild(quad);
    auto overshoot = std::make_shared<Quad>(50, 50, 0xFFFFFF);
    overshoot->setPosition(100, 0);
    overshoot->setAlpha(1.7);  // blinking marks overshoot; drawn as fully opaque
    h.stage().addChild(outer);
    h.stage().addChild(overshoot);
    h.draw();
    EXPECT_NEAR(red(h.pixel(25, 25)), 64, 2);
    EXPECT_EQ(h.pixel(125, 25), 0xFFFFFFFFu);
}

TEST(Drawing, HiddenTransparentAndFlattenedObjectsDrawNothing) {
    HeadlessStage h;
    auto hidden = std::make_shared<Quad>(20, 20, 0xFF0000);
    hidden->setVisible(false);
    auto clear = std::make_shared<Quad>(20, 20, 0xFF0000);
    clear->setPosition(30, 0);
    clear->setAlpha(0);
    auto flat = std::make_shared<Quad>(20, 20, 0xFF0000);
    flat->setPosition(60, 0);
    flat->setScaleY(0);
    for (auto& q : {hidden, clear, flat}) h.stage().addChild(q);
    h.draw();
    for (int x : {10, 40, 70}) EXPECT_EQ(h.pixel(x, 10), kBlack) << x;
}

TEST(Drawing, BlendModesAndTheirInheritance) {
    HeadlessStage h;
    h.stage().setColor(0x404040);
    auto layer = std::make_shared<Sprite>();
    layer->setBlendMode(BlendMode::ADD);
    auto added = std::make_shared<Quad>(20, 20, 0x400000);
    auto normal = std::make_shared<Quad>(20, 20, 0x400000);
    normal->setPosition(30, 0);
    normal->setBlendMode(BlendMode::NORMAL);  // a child may choose its own
    layer->addChild(added);
    layer->addChild(normal);
    auto multiplied = std::make_shared<Quad>(20, 20, 0x808080);
    multiplied->setPosition(60, 0);
    multiplied->setBlendMode(BlendMode::MULTIPLY);
    auto after = std::make_shared<Quad>(20, 20, 0x400000);  // outside the layer: back to normal
    after->setPosition(90, 0);
    h.stage().addChild(layer);
    h.stage().addChild(multiplied);
    h.stage().addChild(after);
    h.draw();
    EXPECT_EQ(h.pixel(10, 10), 0xFF804040u);
    EXPECT_EQ(h.pixel(40, 10), 0xFF400000u);
    EXPECT_NEAR(red(h.pixel(70, 10)), 0x20, 1);
    EXPECT_EQ(h.pixel(100, 10), 0xFF400000u);
}

TEST(Drawing, PicturesKeepTheirOrientation) {
    HeadlessStage h;
    h.stage().addChild(orientationImage(0, 0, 2));
    h.draw();
    EXPECT_EQ(h.pixel(5, 5), 0xFF00FF00u);  // top left green
    EXPECT_EQ(h.pixel(35, 5), kRed);        // top right red
    EXPECT_EQ(h.pixel(20, 35), kBlue);      // bottom blue
}

TEST(Drawing, MirroredAndFlippedPictures) {
    struct Case {
        const char* what;
        double scaleX, scaleY;
        // Where the green corner lands inside the 40x40 square drawn at (100,100).
        int greenX, greenY;
        int blueY;
    };
    const Case cases[] = {
        {"mirrored", -2, 2, 135, 105, 135},
        {"flipped", 2, -2, 105, 135, 105},
        {"both", -2, -2, 135, 135, 105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessStage h;
        auto image = orientationImage(c.scaleX < 0 ? 140 : 100, c.scaleY < 0 ? 140 : 100, 1);
        image->setScaleX(c.scaleX);
        image->setScaleY(c.scaleY);
        h.stage().addChild(image);
        h.draw();
        EXPECT_EQ(h.pixel(c.greenX, c.greenY), 0xFF00FF00u);
        EXPECT_EQ(blue(h.pixel(120, c.blueY)), 255);
        EXPECT_EQ(h.pixel(99, 120), kBlack);
        EXPECT_EQ(h.pixel(140, 120), kBlack);
    }
}

TEST(Drawing, TurnedPicture) {
    HeadlessStage h;
    // A quarter turn clockwise about the top-left corner placed at (200,100): the picture's
    // top edge now runs down the right-hand side, from (200,100) to (200,140).
    auto image = orientationImage(200, 100, 2);
    image->setRotation(std::numbers::pi / 2);
    h.stage().addChild(image);
    h.draw();
    EXPECT_EQ(green(h.pixel(195, 105)), 255);  // the green corner
    EXPECT_EQ(red(h.pixel(195, 135)), 255);    // the rest of the top half
    EXPECT_EQ(blue(h.pixel(170, 120)), 255);   // the bottom half, to the left
    EXPECT_EQ(h.pixel(205, 120), kBlack);
    EXPECT_EQ(h.pixel(155, 120), kBlack);
}

TEST(Drawing, TurnedTrimmedPictureKeepsItsTrim) {
    HeadlessStage h;
    // 8x8 of pixels inside a 16x16 picture at offset (8,0): the top-right quarter.
    TexturePtr sheet = Texture::solid(8, 8, 0xFFFFFFFF);
    TexturePtr trimmed = Texture::fromTexture(sheet, {0, 0, 8, 8}, Rectangle{-8, 0, 16, 16});
    auto image = std::make_shared<Image>(trimmed);
    image->setPivotX(8);
    image->setPivotY(8);
    image->setPosition(300, 300);
    image->setScale(2);
    image->setRotation(std::numbers::pi);  // half a turn: the pixels move to the bottom-left quarter
    h.stage().addChild(image);
    h.draw();
    EXPECT_EQ(h.pixel(290, 310), 0xFFFFFFFFu);
    EXPECT_EQ(h.pixel(310, 290), kBlack);
    EXPECT_EQ(h.pixel(310, 310), kBlack);
}
