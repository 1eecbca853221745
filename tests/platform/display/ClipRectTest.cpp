// A sprite's clip rectangle limits what its children draw and where they take touches.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/TouchEvent.hpp"
#include "support/HeadlessStage.hpp"
#include "support/OrientationTexture.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

using testsupport::kBlack;
using testsupport::kBlue;
using testsupport::kRed;

// A red 300x300 quad inside a sprite at (100,100) clipped to (10,10,50,40) in the sprite's space.
struct Clipped {
    HeadlessStage h;
    SpritePtr window = std::make_shared<Sprite>();
    QuadPtr content = std::make_shared<Quad>(300, 300, 0xFF0000);
    Clipped() {
        window->setPosition(100, 100);
        window->setClipRect(Rectangle{10, 10, 50, 40});
        window->addChild(content);
        h.stage().addChild(window);
    }
};

}  // namespace

TEST(ClipRect, LimitsDrawing) {
    Clipped c;
    c.h.draw();
    EXPECT_EQ(c.h.pixel(110, 110), kRed);
    EXPECT_EQ(c.h.pixel(159, 149), kRed);
    EXPECT_EQ(c.h.pixel(109, 120), kBlack);
    EXPECT_EQ(c.h.pixel(160, 120), kBlack);
    EXPECT_EQ(c.h.pixel(120, 150), kBlack);
    EXPECT_EQ(c.h.pixel(300, 300), kBlack);
}

TEST(ClipRect, FollowsTheSpritesTransform) {
    Clipped c;
    c.window->setScale(2);
    c.h.draw();
    // The clip now covers (120,120) to (220,200) on the stage.
    EXPECT_EQ(c.h.pixel(121, 121), kRed);
    EXPECT_EQ(c.h.pixel(219, 199), kRed);
    EXPECT_EQ(c.h.pixel(221, 150), kBlack);
    EXPECT_EQ(c.h.pixel(150, 201), kBlack);
}

TEST(ClipRect, NestedClipsIntersect) {
    Clipped c;
    auto inner = std::make_shared<Sprite>();
    inner->setClipRect(Rectangle{30, 0, 100, 100});  // overlaps the outer clip on x 30..60
    c.content->removeFromParent();
    inner->addChild(c.content);
    c.window->addChild(inner);
    auto after = std::make_shared<Quad>(30, 30, 0x0000FF);
    after->setPosition(0, 0);
    c.window->addChild(after);  // drawn after the inner clip was popped: only the outer clip applies
    c.h.draw();
    EXPECT_EQ(c.h.pixel(131, 120), kRed);
    EXPECT_EQ(c.h.pixel(125, 120), kBlue);
    EXPECT_EQ(c.h.pixel(125, 135), kBlack);
    EXPECT_EQ(c.h.pixel(161, 120), kBlack);
}

TEST(ClipRect, AnEmptyClipDrawsNothingAndRestoresTheRest) {
    Clipped c;
    c.window->setClipRect(Rectangle{0, 0, 0, 0});
    auto sibling = std::make_shared<Quad>(10, 10, 0x0000FF);
    sibling->setPosition(400, 400);
    c.h.stage().addChild(sibling);
    c.h.draw();
    EXPECT_EQ(c.h.pixel(120, 120), kBlack);
    EXPECT_EQ(c.h.pixel(405, 405), kBlue);
}

TEST(ClipRect, RotatedSpriteClipsToTheHullOfItsRectangle) {
    Clipped c;
    c.window->setClipRect(Rectangle{0, 0, 50, 50});
    c.window->setRotation(std::numbers::pi / 2);  // clip hull: (50,100) to (100,150)
    c.content->setPosition(-100, -100);
    c.h.draw();
    EXPECT_EQ(c.h.pixel(75, 125), kRed);
    EXPECT_EQ(c.h.pixel(45, 125), kBlack);
    EXPECT_EQ(c.h.pixel(75, 155), kBlack);
}

TEST(ClipRect, LimitsTouchesAndBounds) {
    Clipped c;
    int touched = 0;
    c.content->addEventListener(TouchEvent::TOUCH, &touched, [&](Event&) { ++touched; });
    c.h.tap(300, 300);  // on the content, outside the clip
    EXPECT_EQ(touched, 0);
    c.h.tap(120, 120);
    EXPECT_EQ(touched, 2);  // began and ended
    Rectangle b = c.window->getBounds(&c.h.stage());
    EXPECT_EQ(b, (Rectangle{110, 110, 50, 40}));
    c.window->setClipRect(std::nullopt);
    c.h.tap(300, 300);
    EXPECT_EQ(touched, 4);
}

TEST(ClipRect, IsInStageUnitsOnAScaledAndLetterboxedOutput) {
    HeadlessStage h(1800, 960);  // twice the stage, bars of 100 pixels left and right
    auto window = std::make_shared<Sprite>();
    window->setPosition(100, 100);
    window->setClipRect(Rectangle{10, 10, 50, 40});
    window->addChild(std::make_shared<Quad>(300, 300, 0xFF0000));
    h.stage().addChild(window);
    h.draw();
    // Stage (110..160, 110..150) is pixels (320..420, 220..300).
    EXPECT_EQ(h.pixel(321, 221), kRed);
    EXPECT_EQ(h.pixel(419, 299), kRed);
    EXPECT_EQ(h.pixel(319, 250), kBlack);
    EXPECT_EQ(h.pixel(421, 250), kBlack);
    EXPECT_EQ(h.pixel(350, 301), kBlack);
}
