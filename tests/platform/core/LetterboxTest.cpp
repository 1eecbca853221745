// The logical stage is scaled to the output and centred; nothing is drawn into the bars,
// and pointer positions in output pixels are mapped back to stage units.
#include <gtest/gtest.h>

#include "platform/display/Quad.hpp"
#include "platform/events/TouchEvent.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

// One output size with the scale and bar widths expected for the 800x480 stage. The scale is the
// smaller of outW / 800 and outH / 480, and each offset is half of what is left over: 500x240
// gives min(0.625, 0.5) = 0.5, a picture 400 wide, and (500 - 400) / 2 = 50.
struct Case {
    const char* what;
    int outW, outH;
    double scale, offX, offY;
};

const Case kCases[] = {
    {"same size", 800, 480, 1, 0, 0},
    {"wider screen: bars left and right", 1000, 480, 1, 100, 0},
    {"taller screen: bars above and below", 800, 600, 1, 0, 60},
    {"twice the size", 1600, 960, 2, 0, 0},
    {"half the size, wide", 500, 240, 0.5, 50, 0},
};

}  // namespace

TEST(Letterbox, StageIsScaledAndCentred) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HeadlessStage h(c.outW, c.outH);
        h.stage().setColor(0x336699);
        auto mark = std::make_shared<Quad>(20, 20, 0xFF0000);
        mark->setPosition(100, 100);
        h.stage().addChild(mark);
        // Something that reaches past the stage's left edge is cut at the edge.
        auto spill = std::make_shared<Quad>(200, 20, 0x00FF00);
        spill->setPosition(-100, 300);
        h.stage().addChild(spill);
        h.draw();

        // Reads the output pixel that shows a stage point: at half size (110, 110) is read at (50
        // + 55, 55) = (105, 55).
        auto px = [&](double sx, double sy) {
            return h.pixel(int(c.offX + sx * c.scale), int(c.offY + sy * c.scale));
        };
        EXPECT_EQ(px(110, 110), 0xFFFF0000u);
        // The mark covers x 100 to 120, so 130 shows the stage colour. The spill covers -100 to
        // 100, of which 0 to 100 is visible.
        EXPECT_EQ(px(130, 110), 0xFF336699u);
        EXPECT_EQ(px(50, 310), 0xFF00FF00u);
        if (c.offX > 0) {
            // Just outside the stage at the spill's height, where green would show if it were not
            // cut.
            EXPECT_EQ(h.pixel(int(c.offX) - 1, int(c.offY + 310 * c.scale)), 0xFF000000u);
            EXPECT_EQ(h.pixel(c.outW - 1, c.outH / 2), 0xFF000000u);
        }
        if (c.offY > 0) {
            EXPECT_EQ(h.pixel(c.outW / 2, int(c.offY) - 1), 0xFF000000u);
            EXPECT_EQ(h.pixel(c.outW / 2, c.outH - 1), 0xFF000000u);
        }
    }
}

TEST(Letterbox, PointerPixelsMapToStageUnits) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        HeadlessStage h(c.outW, c.outH);
        // The mapping has to hold before anything is drawn as well as after, so it may not depend
        // on a draw having worked out the scale.
        for (bool drawnFirst : {false, true}) {
            if (drawnFirst) h.draw();
            Point p = h.framework().pixelsToStage(c.offX + 400 * c.scale, c.offY + 240 * c.scale);
            EXPECT_NEAR(p.x, 400, 1e-9);
            EXPECT_NEAR(p.y, 240, 1e-9);
        }
        // A press in output pixels lands on the object under it in stage units.
        auto pad = std::make_shared<Quad>(10, 10);
        pad->setPosition(700, 400);
        h.stage().addChild(pad);
        int touched = 0;
        pad->addEventListener(TouchEvent::TOUCH, &touched, [&](Event&) { ++touched; });
        InputEvent e;
        e.kind = InputEvent::Kind::PointerDown;
        // The middle of the pad, which spans 700 to 710 by 400 to 410; in the 1000x480 case this
        // is output pixel (805, 405).
        e.x = c.offX + 705 * c.scale;
        e.y = c.offY + 405 * c.scale;
        h.framework().inject(e);
        h.frame();
        EXPECT_EQ(touched, 1);
    }
}

TEST(Letterbox, APressInTheBarsTouchesNothing) {
    HeadlessStage h(1000, 480);
    int touches = 0;
    h.stage().addEventListener(TouchEvent::TOUCH, &touches, [&](Event&) { ++touches; });
    InputEvent e;
    e.kind = InputEvent::Kind::PointerDown;
    e.x = 50;  // in the left bar
    e.y = 240;
    h.framework().inject(e);
    h.frame();
    EXPECT_EQ(touches, 0);
    // Past the 100 pixel bar this is stage x 50, and the stage itself takes the touch although it
    // has no children.
    e.x = 150;
    h.framework().inject(e);
    h.frame();
    EXPECT_EQ(touches, 1);
}
