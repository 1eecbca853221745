#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "game/util/ScrollSprite.hpp"
#include "platform/display/Quad.hpp"
#include "support/HeadlessStage.hpp"

using platform::DisplayObjectPtr;
using platform::Quad;
using platform::Rectangle;

namespace {

std::vector<DisplayObjectPtr> quads(int count, double w, double h) {
    std::vector<DisplayObjectPtr> items;
    for (int i = 0; i < count; ++i) items.push_back(std::make_shared<Quad>(w, h, 0x3366CC));
    return items;
}

// A list on the stage at (100, 50); its own space is offset from the stage by that much.
class ScrollSpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        list = std::make_shared<ScrollSprite>();
        list->setPosition(100, 50);
        stage.stage().addChild(list);
    }

    double pos() const {
        return list->direction() == ScrollSprite::ROW ? list->content()->x() : list->content()->y();
    }

    // Press, drag by (dx, dy) in one move, hold for `hold` frames, release; no frame after the release.
    void dragBy(double x, double y, double dx, double dy, int hold = 0) {
        stage.down(x, y);
        stage.frame();
        stage.move(x + dx, y + dy);
        stage.frame();
        stage.frame(hold);
        stage.up(x + dx, y + dy);
    }

    std::vector<DisplayObjectPtr> tapped;
    ScrollSprite::TapCallback recordTap = [this](const DisplayObjectPtr& item) { tapped.push_back(item); };

    testsupport::HeadlessStage stage;
    ScrollSpritePtr list;
};

TEST_F(ScrollSpriteTest, ColumnPulledPastItsEndSpringsBackExactlyOntoIt) {
    list->initData(quads(3, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    EXPECT_DOUBLE_EQ(list->upperBound(), 0);
    EXPECT_DOUBLE_EQ(list->lowerBound(), -50);

    dragBy(200, 200, 0, -120, /*hold=*/1);
    EXPECT_DOUBLE_EQ(pos(), -120);
    EXPECT_TRUE(list->drag());
    // The frame held still measured no movement, so nothing is left to glide with.
    EXPECT_DOUBLE_EQ(list->speed(), 0);

    // Each frame closes a fifth of the gap (70 * 0.8^n); the gap drops under 1 on the 20th frame.
    for (int n = 1; n <= 19; ++n) {
        stage.frame();
        EXPECT_NEAR(pos(), -50 - 70 * std::pow(0.8, n), 1e-9) << "frame " << n;
    }
    EXPECT_GT(std::abs(pos() + 50), 1.0);
    stage.frame();
    EXPECT_EQ(pos(), -50);
    EXPECT_FALSE(list->drag());
    stage.frame(5);
    EXPECT_EQ(pos(), -50);
}

TEST_F(ScrollSpriteTest, ContentShorterThanTheViewDoesNotScroll) {
    struct Case {
        int direction;
        double dx, dy;
    };
    const Case cases[] = {
        {ScrollSprite::ROW, 60, 0},
        {ScrollSprite::ROW, -60, 0},
        {ScrollSprite::COL, 0, 60},
        {ScrollSprite::COL, 0, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " drag " << c.dx << "," << c.dy);
        list->initData(quads(2, 100, 100), {0, 0, 600, 400}, c.direction);
        list->init();
        EXPECT_DOUBLE_EQ(list->lowerBound(), 0);
        EXPECT_DOUBLE_EQ(list->upperBound(), 0);
        dragBy(150, 100, c.dx, c.dy);
        stage.frame(60);
        EXPECT_EQ(list->content()->x(), 0);
        EXPECT_EQ(list->content()->y(), 0);
        EXPECT_DOUBLE_EQ(list->speed(), 0);
    }
}

TEST_F(ScrollSpriteTest, LayoutPlacesItemsOneAfterAnother) {
    auto a = std::make_shared<Quad>(50, 30), b = std::make_shared<Quad>(80, 40),
         c = std::make_shared<Quad>(20, 10);
    a->setPosition(10, 7);
    b->setY(99);
    // Spacing -1: each item right after the width of the one before; y is left alone.
    list->initData({a, b, c}, {0, 0, 100, 100});
    EXPECT_EQ(a->x(), 10);
    EXPECT_EQ(a->y(), 7);
    EXPECT_EQ(b->x(), 60);
    EXPECT_EQ(b->y(), 99);
    EXPECT_EQ(c->x(), 140);
    // Extent 150 (10 to 160) in a view of 100.
    EXPECT_DOUBLE_EQ(list->lowerBound(), -50);

    // A column with a fixed step, and then a step of 0 that stacks every item on the first.
    list->initData({a, b, c}, {0, 0, 100, 100}, ScrollSprite::COL, 45);
    EXPECT_EQ(b->y(), 52);
    EXPECT_EQ(c->y(), 97);
    list->initData({a, b, c}, {0, 0, 100, 100}, ScrollSprite::COL, 0);
    EXPECT_EQ(b->y(), 7);
    EXPECT_EQ(c->y(), 7);

    // A re-layout starts again from where the first item stands now.
    list->initData({a, b, c}, {0, 0, 100, 100}, ScrollSprite::COL);
    a->setY(0);
    b->setHeight(100);
    list->update(true, true);
    EXPECT_EQ(b->y(), 30);
    EXPECT_EQ(c->y(), 130);
    EXPECT_DOUBLE_EQ(list->lowerBound(), -40);
}

TEST_F(ScrollSpriteTest, RangeCountsHiddenItemsAndTheExtraImage) {
    auto items = quads(4, 100, 100);
    items[3]->setVisible(false);
    list->initData(items, {0, 0, 100, 250}, ScrollSprite::COL);
    EXPECT_DOUBLE_EQ(list->lowerBound(), -150);

    auto frame = std::make_shared<Quad>(100, 600, 0xFF0000);
    list->addSp(frame);
    list->update(false);
    EXPECT_DOUBLE_EQ(list->lowerBound(), -350);
    // New items go below the extra image.
    list->initData(quads(2, 100, 100), {0, 0, 100, 250}, ScrollSprite::COL);
    EXPECT_EQ(list->content()->getChildIndex(frame.get()), list->content()->numChildren() - 1);
    EXPECT_EQ(list->content()->numChildren(), 3);
    // The old items left the content but were not freed.
    EXPECT_EQ(items[0]->parent(), nullptr);
    EXPECT_FALSE(items[0]->isDisposed());
}

TEST_F(ScrollSpriteTest, TapIsAReleaseLessThanFiveUnitsFromThePress) {
    struct Case {
        double dx, dy;
        bool tap;
    };
    const Case cases[] = {
        {0, 0, true}, {4.9, 0, true}, {-3, -3.9, true}, {5.0, 0, false}, {3, 4, false}, {0, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release offset " << c.dx << "," << c.dy);
        auto items = quads(3, 300, 100);
        list->initData(items, {0, 0, 300, 250}, ScrollSprite::COL, -1, true, std::nullopt, recordTap);
        list->init(true, recordTap);
        tapped.clear();
        // Press well inside item 1 (stage y 150..250) and let go without a move report.
        stage.down(250, 190);
        stage.frame();
        stage.up(250 + c.dx, 190 + c.dy);
        stage.frame();
        if (c.tap) {
            ASSERT_EQ(tapped.size(), 1u);
            EXPECT_EQ(tapped[0], items[1]);
        } else {
            EXPECT_TRUE(tapped.empty());
        }
    }
}

TEST_F(ScrollSpriteTest, TapReportsEveryVisibleItemUnderTheReleaseInListOrder) {
    auto items = quads(4, 200, 100);
    items[2]->setVisible(false);
    // Step 0: all four items overlap at the origin.
    list->initData(items, {0, 0, 200, 100}, ScrollSprite::ROW, 0, true);
    list->init(true, recordTap);
    stage.down(150, 100);
    stage.frame();
    stage.up(150, 100);
    stage.frame();
    ASSERT_EQ(tapped.size(), 3u);
    EXPECT_EQ(tapped[0], items[0]);
    EXPECT_EQ(tapped[1], items[1]);
    EXPECT_EQ(tapped[2], items[3]);
}

TEST_F(ScrollSpriteTest, ArmingWithoutACallbackTurnsTapsOff) {
    auto items = quads(2, 200, 100);
    list->initData(items, {0, 0, 200, 200}, ScrollSprite::COL, -1, true, std::nullopt, recordTap);
    list->init();
    stage.down(150, 100);
    stage.frame();
    stage.up(150, 100);
    stage.frame();
    EXPECT_TRUE(tapped.empty());

    // A later init with a callback turns them back on, without arming twice.
    list->init(false, recordTap);
    stage.down(150, 100);
    stage.frame();
    stage.up(150, 100);
    stage.frame();
    EXPECT_EQ(tapped.size(), 1u);
}

TEST_F(ScrollSpriteTest, ClippedListIgnoresReleasesOutsideItsWindow) {
    // The second item is scrolled half out of the 200 x 150 window; the part below is not drawn.
    auto items = quads(3, 200, 100);
    list->initData(items, {0, 0, 200, 150}, ScrollSprite::COL, -1, true, std::nullopt, recordTap);
    list->init(true, recordTap);
    ASSERT_TRUE(list->clipRect().has_value());
    EXPECT_EQ(*list->clipRect(), (Rectangle{0, 0, 200, 150}));
    stage.down(150, 198);  // inside the window, on item 1
    stage.frame();
    stage.up(150, 202);  // 4 units away, but below the window
    stage.frame();
    EXPECT_TRUE(tapped.empty());

    // A press below the window reaches nothing at all.
    stage.down(150, 230);
    stage.frame();
    EXPECT_FALSE(list->drag());
    stage.up(150, 230);
    stage.frame();
    EXPECT_TRUE(tapped.empty());
}

TEST_F(ScrollSpriteTest, ColumnGlidesAfterReleaseAndSlowsDown) {
    list->initData(quads(10, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    dragBy(200, 200, 0, -30);
    // The last frame's movement, already slowed once.
    EXPECT_DOUBLE_EQ(list->speed(), -30 * 0.95);

    double p = -30, speed = -30 * 0.95;
    int frames = 0;
    while (speed != 0) {
        stage.frame();
        p += speed;
        speed *= 0.95;
        if (std::abs(speed) < 1) speed = 0;
        ++frames;
        ASSERT_NEAR(pos(), p, 1e-9) << "frame " << frames;
        ASSERT_DOUBLE_EQ(list->speed(), speed) << "frame " << frames;
    }
    // 28.5 * 0.95^n falls under 1 after 66 frames.
    EXPECT_EQ(frames, 66);
    stage.frame(10);
    EXPECT_NEAR(pos(), p, 1e-9);
}

TEST_F(ScrollSpriteTest, SpeedUnderOneUnitPerFrameStops) {
    // A drag of 1.2 units measures 1.14; it glides 1.14, 1.083, 1.02885, and 0.977 stops it.
    list->initData(quads(10, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    stage.down(200, 200);
    stage.frame();
    stage.move(200, 198.8);
    stage.frame();
    EXPECT_NEAR(list->speed(), -1.14, 1e-12);
    stage.up(200, 198.8);
    const double expected[] = {-1.2 - 1.14, -1.2 - 1.14 - 1.083, -1.2 - 1.14 - 1.083 - 1.02885};
    for (double e : expected) {
        stage.frame();
        EXPECT_NEAR(pos(), e, 1e-9);
    }
    EXPECT_EQ(list->speed(), 0);
    stage.frame();
    EXPECT_NEAR(pos(), expected[2], 1e-9);
}

TEST_F(ScrollSpriteTest, RowBouncesOffItsStartColumnStopsDead) {
    struct Case {
        int direction;
        double bounce;
    };
    for (Case c : {Case{ScrollSprite::ROW, -0.2}, Case{ScrollSprite::COL, 0.0}}) {
        SCOPED_TRACE(c.direction);
        list->initData(quads(10, 100, 100), {0, 0, 250, 250}, c.direction);
        list->init();
        list->setSpPos(c.direction == ScrollSprite::ROW ? -60 : 0,
                       c.direction == ScrollSprite::ROW ? 0 : -60);
        double dx = c.direction == ScrollSprite::ROW ? 40 : 0, dy = c.direction == ScrollSprite::ROW ? 0 : 40;
        dragBy(150, 100, dx, dy);
        EXPECT_DOUBLE_EQ(list->speed(), 38);
        stage.frame();  // -20 + 38 passes 0: stopped at the end
        EXPECT_EQ(pos(), 0);
        // A row comes back at -0.19 of its speed (bounce, then the frame's slowing); a column stays.
        EXPECT_NEAR(list->speed(), 38 * c.bounce * 0.95, 1e-12);
        stage.frame();
        EXPECT_NEAR(pos(), 38 * c.bounce * 0.95, 1e-12);
    }
}

TEST_F(ScrollSpriteTest, QuickTapOnAScrolledListDoesNotFlingIt) {
    list->initData(quads(10, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    list->setSpPos(0, -300);
    stage.down(200, 200);
    stage.frame();
    stage.up(200, 200);
    stage.frame(3);
    EXPECT_EQ(pos(), -300);
}

TEST_F(ScrollSpriteTest, ItemsOutsideTheVisibilityWindowTurnTransparent) {
    auto items = quads(6, 200, 100);
    items[4]->setVisible(false);
    list->initData(items, {0, 0, 200, 250}, ScrollSprite::COL, -1, true, Rectangle{0, 0, 200, 250});
    list->init();
    // Item 2 (200..300) overlaps the window; item 3 (300..) does not.
    const double afterInit[] = {1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i]->alpha(), afterInit[i]) << i;
    EXPECT_FALSE(items[4]->visible());

    // Dragging up by 150 shows items 1 to 3 (item 0 ends at -50, item 4 starts exactly at 250).
    stage.down(200, 200);
    stage.frame();
    stage.move(200, 50);
    stage.frame();
    const double afterDrag[] = {0, 1, 1, 1, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i]->alpha(), afterDrag[i]) << i;
    EXPECT_FALSE(items[4]->visible());

    // setSpPos leaves the opacities until they are asked for.
    list->setSpPos(0, -350);
    EXPECT_EQ(items[5]->alpha(), 0);
    list->chkRealVisible();
    const double afterJump[] = {0, 0, 0, 1, 1, 1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(items[i]->alpha(), afterJump[i]) << i;
}

TEST_F(ScrollSpriteTest, CullingFollowsTheGlide) {
    auto items = quads(20, 200, 100);
    list->initData(items, {0, 0, 200, 250}, ScrollSprite::COL, -1, true, Rectangle{0, 0, 200, 250});
    list->init();
    dragBy(200, 250, 0, -100);
    stage.frame(120);
    double p = pos();
    ASSERT_LT(p, -500);
    for (int i = 0; i < 20; ++i) {
        double top = p + 100 * i;
        bool meets = top < 250 && top + 100 > 0;
        EXPECT_EQ(items[i]->alpha(), meets ? 1.0 : 0.0) << i;
    }
}

TEST_F(ScrollSpriteTest, DisposeDataFreesItemsAndNothingTouchesThemAfterwards) {
    long before = platform::DisplayObject::liveCount();
    {
        auto frame = std::make_shared<Quad>(10, 10);
        list->initData(quads(5, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL, -1, true,
                       Rectangle{0, 0, 200, 250}, recordTap);
        list->addSp(frame);
        list->init(true, recordTap);
    }
    std::vector<std::weak_ptr<platform::DisplayObject>> watched;
    for (const auto& item : list->items()) watched.emplace_back(item);

    // A drag is under way on item 1 when the owner empties the list.
    stage.down(200, 190);
    stage.frame();
    stage.move(200, 100);
    stage.frame();
    ASSERT_TRUE(list->drag());
    list->disposeData();
    EXPECT_FALSE(list->drag());
    EXPECT_TRUE(list->items().empty());
    EXPECT_EQ(list->content()->numChildren(), 1);  // the extra image stays
    for (auto& w : watched) EXPECT_TRUE(w.expired());
    EXPECT_EQ(platform::DisplayObject::liveCount(), before + 1);

    // The rest of the gesture, frames, a refresh and a tap on the now empty list are harmless.
    stage.move(200, 50);
    stage.up(200, 50);
    stage.frame(30);
    list->chkRealVisible();
    list->update(false);
    stage.down(200, 190);
    stage.frame();
    stage.up(200, 190);
    stage.frame();
    EXPECT_TRUE(tapped.empty());

    // Given items again, it works as before.
    auto items = quads(3, 200, 100);
    list->initData(items, {0, 0, 200, 250}, ScrollSprite::COL, -1, true, std::nullopt, recordTap);
    list->init(true, recordTap);
    stage.down(200, 190);
    stage.frame();
    stage.up(200, 190);
    stage.frame();
    ASSERT_EQ(tapped.size(), 1u);
    EXPECT_EQ(tapped[0], items[1]);
}

TEST_F(ScrollSpriteTest, TapCallbackThatFreesTheListEndsTheWalk) {
    auto items = quads(3, 200, 100);
    int calls = 0;
    list->initData(items, {0, 0, 200, 100}, ScrollSprite::COL, 0, true);
    list->init(true, [&](const DisplayObjectPtr& item) {
        ++calls;
        EXPECT_FALSE(item->isDisposed());
        list->disposeData();
    });
    items.clear();
    stage.down(150, 100);
    stage.frame();
    stage.up(150, 100);
    stage.frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(ScrollSpriteTest, DestroyDisarmsAndKeepsTheItems) {
    auto items = quads(3, 200, 100);
    list->initData(items, {0, 0, 200, 250}, ScrollSprite::COL, -1, true, std::nullopt, recordTap);
    list->init(true, recordTap);
    list->init(true, recordTap);  // arming twice still runs one step a frame
    list->setSpPos(0, 20);
    stage.frame();
    EXPECT_DOUBLE_EQ(pos(), 16);

    list->destroy();
    EXPECT_FALSE(list->armed());
    stage.frame(5);
    EXPECT_DOUBLE_EQ(pos(), 16);
    stage.down(200, 150);
    stage.frame();
    EXPECT_FALSE(list->drag());
    stage.up(200, 150);
    stage.frame();
    EXPECT_TRUE(tapped.empty());
    EXPECT_EQ(list->items().size(), 3u);
    EXPECT_EQ(items[0]->parent(), list->content().get());

    // Arming again without reset keeps the position and springs back from there.
    list->init(false);
    stage.frame();
    EXPECT_DOUBLE_EQ(pos(), 12.8);
}

TEST_F(ScrollSpriteTest, DestroyedInTheMiddleOfADragDoesNotFreezeTheList) {
    list->initData(quads(3, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    stage.down(200, 150);
    stage.frame();
    stage.move(200, 250);
    stage.frame();
    ASSERT_DOUBLE_EQ(pos(), 100);
    list->destroy();  // the screen closes while the finger is down
    stage.up(200, 250);
    stage.frame();
    list->init(false);
    stage.frame(30);
    EXPECT_EQ(pos(), 0);
}

TEST_F(ScrollSpriteTest, UpdateTakesANewWindowAndCanKeepThePosition) {
    list->initData(quads(4, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    list->setSpPos(0, -100);
    list->update(false, false, Rectangle{0, 0, 200, 300});
    EXPECT_DOUBLE_EQ(list->lowerBound(), -100);
    EXPECT_EQ(*list->clipRect(), (Rectangle{0, 0, 200, 300}));
    EXPECT_DOUBLE_EQ(pos(), -100);
    list->update();
    EXPECT_DOUBLE_EQ(pos(), 0);

    // Without the clip flag the window only sets the range.
    auto other = std::make_shared<ScrollSprite>();
    other->initData(quads(6, 211, 100), {0, 0, 800, 480}, ScrollSprite::ROW, 211, false);
    EXPECT_FALSE(other->clipRect().has_value());
    EXPECT_DOUBLE_EQ(other->lowerBound(), -(5 * 211 + 211 - 800));
    other->update(true, false, Rectangle{0, 0, 600, 480});
    EXPECT_FALSE(other->clipRect().has_value());
    // Built again without clipping, the first list drops its old window.
    list->initData(quads(4, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL, -1, false);
    EXPECT_FALSE(list->clipRect().has_value());
}

TEST_F(ScrollSpriteTest, FramesRunOnlyWhileTheListIsOnStage) {
    list->initData(quads(3, 200, 100), {0, 0, 200, 250}, ScrollSprite::COL);
    list->init();
    list->setSpPos(0, 20);
    list->removeFromParent();
    stage.frame(3);
    EXPECT_DOUBLE_EQ(pos(), 20);
    stage.stage().addChild(list);
    stage.frame();
    EXPECT_DOUBLE_EQ(pos(), 16);
}

}  // namespace
