/*
 * Builds small trees of native nodes under the layer's root, then checks what render() draws and
 * which listeners pointerUp() reaches. Most drawing checks go through a canvas that turns each
 * call into a string, so one comparison covers order, geometry, colour and alpha together; the
 * last test renders through a headless backend and reads pixels back. Positions and scales add up
 * from parent to child, and later children lie above earlier ones for drawing as well as for
 * touches. The layer is a single shared instance, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/runtime/NativeBitmap.hpp"
#include "platform/runtime/NativeCanvas.hpp"
#include "platform/runtime/NativeClip.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeShape.hpp"
#include "platform/textures/Texture.hpp"

using platform::NativeBitmap;
using platform::NativeClip;
using platform::NativeLayer;
using platform::NativeNode;
using platform::NativeShape;
using platform::Rectangle;

namespace {

// Notes the calls it receives as text, in order, and draws nothing. Rectangles arrive already in
// screen coordinates, so the expected strings hold the result of the whole parent chain.
class RecordingCanvas : public platform::NativeCanvas {
  public:
    std::vector<std::string> ops;
    void fillRect(const Rectangle& p, std::uint32_t rgb, double alpha) override {
        ops.push_back("fill " + rect(p) + " " + hex(rgb) + " " + num(alpha));
    }
    void drawTexture(const platform::Texture& t, const Rectangle& p, double alpha, bool smoothing) override {
        ops.push_back("tex " + num(t.width()) + "x" + num(t.height()) + " " + rect(p) + " " + num(alpha) +
                      (smoothing ? " smooth" : ""));
    }
    void pushClip(const Rectangle& p) override { ops.push_back("clip " + rect(p)); }
    void popClip() override { ops.push_back("unclip"); }

  private:
    // Default stream formatting drops trailing zeros, so 1.0 becomes "1" and 617.5 stays "617.5";
    // the expected strings rely on it.
    static std::string num(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    static std::string rect(const Rectangle& r) {
        return num(r.x) + "," + num(r.y) + "," + num(r.width) + "," + num(r.height);
    }
    // Padding to six digits makes black "000000"; the buffer also has room for the eight digits of
    // a full 32-bit value.
    static std::string hex(std::uint32_t v) {
        char b[16];
        std::snprintf(b, sizeof b, "%06X", v);
        return b;
    }
};

class NativeLayerTest : public ::testing::Test {
  protected:
    // Reset before as well as after, so a tree left on the shared layer by other code cannot add
    // operations or catch touches here.
    void SetUp() override { NativeLayer::resetForTests(); }
    void TearDown() override { NativeLayer::resetForTests(); }
    NativeLayer& layer() { return NativeLayer::instance(); }
};

TEST_F(NativeLayerTest, ALogoStretchedOverTheScreenAndTintedTowardWhite) {
    auto logo = NativeBitmap::create(platform::Texture::sizeOnly(400, 240));
    logo->width = 1280;
    logo->height = 720;
    logo->smoothing = true;
    logo->tintColor = 0xFFFFFF;
    // The tint comes out as a second operation: a fill in the tint colour over the same rectangle,
    // with the amount as its alpha.
    logo->tintAmount = 0.5;
    layer().root().addChild(logo);
    RecordingCanvas canvas;
    layer().render(canvas);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{"tex 400x240 0,0,1280,720 1 smooth",
                                                    "fill 0,0,1280,720 FFFFFF 0.5"}));
}

TEST_F(NativeLayerTest, APopupScaledAroundTheScreenCentreWithClipsAndFrames) {
    auto popup = std::make_shared<NativeNode>();
    popup->x = 640;
    popup->y = 360;
    popup->scaleX = popup->scaleY = 1.5;
    auto dim = NativeShape::create();
    // With the popup at 640,360 and scale 1.5, the left edge is 640 - 1500 * 1.5 = -1610 and the
    // width 3000 * 1.5 = 4500.
    dim->fillRect({-1500, -1000, 3000, 2000}, 0x000000, 0.7);
    auto bg = NativeClip::create({{platform::Texture::sizeOnly(10, 10)},
                                  {platform::Texture::sizeOnly(20, 20)},
                                  {platform::Texture::sizeOnly(30, 30), -15, -15}});
    // Frames count from 1, so this picks the 30x30 picture. Its offset of -15 centres it on the
    // popup: 640 - 15 * 1.5 = 617.5.
    bg->gotoAndStop(3);
    auto icons = std::make_shared<NativeNode>();
    // The clip is in the node's own coordinates and scales with it: 100x50 becomes 150x75 on
    // screen.
    icons->clip = Rectangle{0, 0, 100, 50};
    auto icon = NativeBitmap::create(platform::Texture::sizeOnly(80, 80));
    // Scales multiply down the tree: 80 * 0.9 * 1.5 = 108. The picture is passed on at full size
    // although it is larger than the clip; cutting it is left to the canvas, between "clip" and
    // "unclip".
    icon->scaleX = icon->scaleY = 0.9;
    icon->alpha = 0.5;
    icons->addChild(icon);
    auto hidden = NativeBitmap::create(platform::Texture::sizeOnly(5, 5));
    // A hidden node adds no operation, so nothing follows "unclip" in the expected list.
    hidden->visible = false;
    popup->addChild(dim);
    popup->addChild(bg);
    popup->addChild(icons);
    popup->addChild(hidden);
    layer().root().addChild(popup);

    RecordingCanvas canvas;
    layer().render(canvas);
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{
                              "fill -1610,-1140,4500,3000 000000 0.7",
                              "tex 30x30 617.5,337.5,45,45 1 smooth",
                              "clip 640,360,150,75",
                              "tex 80x80 640,360,108,108 0.5",
                              "unclip",
                          }));
    // Frame numbers outside the range are clamped to the nearest end: 99 gives 3 and 0 gives 1.
    bg->gotoAndStop(99);
    EXPECT_EQ(bg->currentFrame(), 3);
    bg->gotoAndStop(0);
    EXPECT_EQ(bg->currentFrame(), 1);
}

TEST_F(NativeLayerTest, TouchEndsGoToTheTopmostObjectThenItsParents) {
    auto popup = std::make_shared<NativeNode>();
    auto dim = NativeShape::create();
    dim->fillRect({0, 0, 800, 480}, 0, 0.7);
    auto ok = NativeBitmap::create(platform::Texture::sizeOnly(100, 40));
    ok->x = 100;
    ok->y = 100;
    auto cancel = NativeBitmap::create(platform::Texture::sizeOnly(100, 40));
    cancel->x = 150;  // overlaps ok; drawn above it
    cancel->y = 100;
    popup->addChild(dim);
    popup->addChild(ok);
    popup->addChild(cancel);
    layer().root().addChild(popup);

    std::vector<std::string> heard;
    ok->addTouchEndListener([&](NativeNode&) { heard.push_back("ok"); });
    cancel->addTouchEndListener([&](NativeNode& target) {
        heard.push_back("cancel");
        // Closing the popup from its own handler: the parent still hears this touch.
        target.parent()->removeFromParent();
    });
    // The argument is the object that was hit, not the popup the listener sits on, which is how a
    // parent can tell its children apart.
    popup->addTouchEndListener(
        [&](NativeNode& target) { heard.push_back(&target == ok.get() ? "popup<ok" : "popup<?"); });

    // x = 120 lies in ok (100 to 200) but left of cancel, which starts at 150.
    EXPECT_TRUE(layer().pointerUp(120, 110));
    // x = 160 lies in both buttons; cancel was added later, so it takes the touch and ok hears
    // nothing.
    EXPECT_TRUE(layer().pointerUp(160, 110));
    EXPECT_FALSE(layer().pointerUp(160, 110)) << "the popup is gone";
    EXPECT_EQ(heard, (std::vector<std::string>{"ok", "popup<ok", "cancel", "popup<?"}));
}

TEST_F(NativeLayerTest, UntouchableHiddenAndClippedObjectsTakeNoTouch) {
    auto group = std::make_shared<NativeNode>();
    group->clip = Rectangle{0, 0, 50, 50};
    auto pic = NativeBitmap::create(platform::Texture::sizeOnly(100, 100));
    group->addChild(pic);
    layer().root().addChild(group);
    int touches = 0;
    pic->addTouchEndListener([&](NativeNode&) { ++touches; });
    // The point is inside the 100x100 picture but outside the 50x50 clip of its parent.
    EXPECT_FALSE(layer().pointerUp(70, 70)) << "outside the clip";
    EXPECT_TRUE(layer().pointerUp(10, 10));
    // Switching off the parent also shuts out the child, although the child itself stays
    // touchable.
    group->touchable = false;
    EXPECT_FALSE(layer().pointerUp(10, 10));
    group->touchable = true;
    pic->visible = false;
    EXPECT_FALSE(layer().pointerUp(10, 10));
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(layer().pointerUp(-1, -1));
}

TEST_F(NativeLayerTest, DrawsOverTheWholeOutputWithARenderer) {
    platform::HeadlessBackend backend(64, 32);
    std::vector<std::uint8_t> red(4 * 4 * 4, 0);
    // Four bytes per pixel: the first is red and the fourth alpha, so the picture is opaque red.
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    auto bitmap = NativeBitmap::create(platform::Texture::fromPixels(4, 4, red));
    bitmap->width = 64;
    bitmap->height = 32;
    layer().root().addChild(bitmap);
    auto bar = NativeShape::create();
    bar->fillRect({0, 0, 8, 32}, 0x0000FF, 1);
    layer().root().addChild(bar);
    layer().render(backend.painter());
    // The mask drops the top byte and compares colour alone. x = 40 is right of the 8-wide bar and
    // shows the stretched picture; x = 2 lies under the bar, which was added later and covers it.
    EXPECT_EQ(backend.pixelAt(40, 16) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(backend.pixelAt(2, 16) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
