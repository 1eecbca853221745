#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/util/ScrollSprite.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/FontRegistry.hpp"
#include "platform/text/TextField.hpp"
#include "support/HeadlessStage.hpp"

using platform::DisplayObjectPtr;
using platform::Quad;
using platform::Rectangle;
using platform::Sprite;
using platform::TextField;

namespace {

constexpr std::uint32_t kScrollBackdrop = 0x202020;
constexpr std::uint32_t kWindow = 0x404040;
constexpr std::uint32_t kEven = 0x3366CC;
constexpr std::uint32_t kOdd = 0xCC6633;
constexpr std::uint32_t kSelection = 0xFFDD00;

// A mail-like row: a coloured bar with its label.
DisplayObjectPtr row(int index) {
    auto sp = std::make_shared<Sprite>();
    sp->addChild(std::make_shared<Quad>(340, 70, index % 2 ? kOdd : kEven));
    auto label =
        std::make_shared<TextField>(340, 70, "Row " + std::to_string(index) + "  메일", "", 26, 0xFFFFFF);
    sp->addChild(label);
    return sp;
}

std::vector<DisplayObjectPtr> rows(int count) {
    std::vector<DisplayObjectPtr> out;
    for (int i = 0; i < count; ++i) out.push_back(row(i));
    return out;
}

ScrollSpritePtr makeList(platform::Stage& stage, double x, bool clip) {
    auto frame = std::make_shared<Quad>(360, 320, kWindow);
    frame->setPosition(x - 10, 80);
    stage.addChild(frame);
    auto list = std::make_shared<ScrollSprite>();
    list->setPosition(x, 90);
    stage.addChild(list);
    Rectangle window{0, 0, 340, 300};
    list->initData(rows(8), window, ScrollSprite::COL, 80, clip, window);
    return list;
}

unsigned rgb(testsupport::HeadlessStage& s, int x, int y) {
    return s.backend().pixelAt(x, y) & 0xFFFFFF;
}

// Two lists scrolled 130 down their rows: the left one is clipped to its window, the right one
// is not, so only its transparency test hides the rows wholly outside the window.
TEST(ScrollSpriteSnapshotTest, ClippedAndCulledListsOfRows) {
    testsupport::HeadlessStage s;
    auto backdrop = std::make_shared<Quad>(800, 480, kScrollBackdrop);
    s.stage().addChild(backdrop);
    auto title =
        std::make_shared<TextField>(800, 60, "clipped                 culled only", "", 24, 0xFFFFFF);
    s.stage().addChild(title);

    auto left = makeList(s.stage(), 40, true);
    auto right = makeList(s.stage(), 420, false);
    auto selection = std::make_shared<Quad>(340, 6, kSelection);
    selection->setY(160);  // the top edge of row 2
    left->addSp(selection);
    for (const auto& list : {left, right}) {
        list->init();
        list->setSpPos(0, -130);
        list->chkRealVisible();
    }
    s.framework().render();
    ASSERT_TRUE(s.framework().snapshot(testsupport::outputDir() / "scroll_sprite.png"));

    // Row i stands at 80 i - 130 in the list: row 0 is above the window, rows 1 to 5 meet it.
    const double alphas[] = {0, 1, 1, 1, 1, 1, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(left->items()[i]->alpha(), alphas[i]) << i;

    EXPECT_EQ(rgb(s, 50, 90 + 40), kEven);              // row 2 inside the window
    EXPECT_EQ(rgb(s, 50, 90 + 32), kSelection);         // the selection frame scrolled with it
    EXPECT_EQ(rgb(s, 50, 90 + 295), kOdd);              // row 5 up to the window's edge...
    EXPECT_EQ(rgb(s, 50, 90 + 305), kWindow);           // ...and clipped beyond it
    EXPECT_EQ(rgb(s, 430, 90 + 305), kOdd);             // unclipped, row 5 draws whole
    EXPECT_EQ(rgb(s, 430, 90 + 360), kScrollBackdrop);  // row 6, wholly below, is transparent
    EXPECT_EQ(rgb(s, 425, 5), kScrollBackdrop);         // and so is row 0, above the window

    s.stage().removeChildren(0, -1, true);
    platform::FontRegistry::closeAll();  // the cache would outlive the test
}

}  // namespace
