// The null painter draws nothing but walks the tree as the SDL painter does: the same stage
// mapping, the same clips and the same draws counted.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/backend/null/NullBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/render/NullPainter.hpp"
#include "platform/textures/Texture.hpp"

using namespace platform;

namespace {

// One of each thing the painter counts or skips: a fill, a picture, a hidden fill, a picture
// with no pixels, and a sprite clipped away with a fill inside.
void buildTree(DisplayObjectContainer& root) {
    root.addChild(std::make_shared<Quad>(100, 50, 0xFF0000));
    auto picture = std::make_shared<Image>(Texture::solid(16, 16, 0xFF00FF00));
    picture->setX(200);
    root.addChild(picture);
    auto hidden = std::make_shared<Quad>(10, 10);
    // Fully transparent, so a painter need not issue a draw for it.
    hidden->setAlpha(0);
    root.addChild(hidden);
    // This texture has a size but no pixels to copy.
    root.addChild(std::make_shared<Image>(Texture::sizeOnly(16, 16)));
    auto clipped = std::make_shared<Sprite>();
    // An empty clip leaves no room for the fill inside, which would count as a draw if the clip
    // were ignored.
    clipped->setClipRect(Rectangle{0, 0, 0, 0});
    clipped->addChild(std::make_shared<Quad>(10, 10));
    root.addChild(clipped);
}

}  // namespace

TEST(NullPainter, MapsTheStageOntoItsOutputAsTheSdlPainterDoes) {
    struct Case {
        int outW, outH, stageW, stageH;
        // The largest rectangle of the stage's shape that fits the output, centred in it.
        Rectangle viewport;
    };
    // For 852x480 the height limits the scale to 1, and the spare 52 px make bars of 26 at the
    // sides. For 400x480 the width limits it to 0.5, so the stage becomes 400x240 with (480 - 240)
    // / 2 = 120 above it.
    const Case cases[] = {
        {800, 480, 800, 480, {0, 0, 800, 480}},   {852, 480, 800, 480, {26, 0, 800, 480}},
        {1600, 960, 800, 480, {0, 0, 1600, 960}}, {400, 480, 800, 480, {0, 120, 400, 240}},
        {852, 480, 852, 480, {0, 0, 852, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.outW) + "x" + std::to_string(c.outH));
        NullPainter nullPainter(c.outW, c.outH);
        HeadlessBackend headless(c.outW, c.outH);
        Painter& sdlPainter = headless.painter();
        EXPECT_EQ(nullPainter.outputWidth(), c.outW);
        EXPECT_EQ(nullPainter.outputHeight(), c.outH);
        EXPECT_EQ(sdlPainter.outputWidth(), c.outW);
        // Both painters get the same frame, since the mapping depends on the stage size passed
        // here as well as on the output size.
        nullPainter.beginFrame(c.stageW, c.stageH, 0x336699);
        sdlPainter.beginFrame(c.stageW, c.stageH, 0x336699);
        // The cast gives both list entries one pointer type, which the loop needs to deduce its
        // list.
        for (const Painter* p : {static_cast<Painter*>(&nullPainter), &sdlPainter}) {
            EXPECT_EQ(p->viewport().x, c.viewport.x);
            EXPECT_EQ(p->viewport().y, c.viewport.y);
            EXPECT_EQ(p->viewport().width, c.viewport.width);
            EXPECT_EQ(p->viewport().height, c.viewport.height);
            // The horizontal scale of the mapping, for example 400 / 800 = 0.5 for the narrow
            // output.
            EXPECT_EQ(p->stageToPixels().a, c.viewport.width / c.stageW);
            // Nothing is drawn into the letterbox bars.
            EXPECT_EQ(p->clipBounds().x, c.viewport.x);
            EXPECT_EQ(p->clipBounds().width, c.viewport.width);
        }
    }
}

TEST(NullPainter, CountsTheDrawsTheSdlPainterIssues) {
    NullBackend null(800, 480);
    HeadlessBackend headless(800, 480);
    for (Painter* painter : {&null.painter(), &headless.painter()}) {
        // Each painter walks a fresh tree, so nothing kept from the first walk can affect the
        // second.
        Sprite root;
        buildTree(root);
        painter->beginFrame(800, 480, 0);
        root.render(*painter, 1.0);
        // The visible fill and the picture with pixels; the other three entries of the tree must
        // add nothing.
        EXPECT_EQ(painter->drawCount(), 2);
    }
    const NullPainter::Counts& counts = null.nullPainter().counts();
    EXPECT_EQ(counts.frames, 1);
    EXPECT_EQ(counts.fills, 1);
    EXPECT_EQ(counts.textures, 1);
    EXPECT_EQ(counts.meshes, 0);
    EXPECT_EQ(counts.pixels, 0);
}

TEST(NullPainter, EachFrameStartsItsDrawCountAfreshWhileTheTotalsGoOn) {
    auto backend = std::make_unique<NullBackend>(852, 480);
    // Taken before the backend is moved. The move passes on ownership but leaves the object where
    // it is, so the reference stays good as long as the framework lives.
    const NullPainter& painter = backend->nullPainter();
    Framework framework(std::move(backend), 800, 480);
    buildTree(framework.stage());
    framework.render();
    framework.render();
    // Two frames of two draws each: this count covers the last frame alone, while the totals below
    // cover both, with one fill and one texture per frame.
    EXPECT_EQ(painter.drawCount(), 2);
    EXPECT_EQ(painter.counts().frames, 2);
    EXPECT_EQ(painter.counts().fills, 2);
    EXPECT_EQ(painter.counts().textures, 2);
}

TEST(NullBackend, IsHeadlessAndHasNoFrameToWrite) {
    Framework framework(std::make_unique<NullBackend>(852, 480), 800, 480);
    EXPECT_TRUE(framework.backend().isHeadless());
    EXPECT_EQ(framework.backend().outputWidth(), 852);
    EXPECT_EQ(framework.backend().outputHeight(), 480);
    // With no pixels to save, the snapshot reports failure, and the check below makes sure that no
    // empty file is left behind.
    EXPECT_FALSE(framework.snapshot("never-written.png"));
    EXPECT_FALSE(std::filesystem::exists("never-written.png"));
}
