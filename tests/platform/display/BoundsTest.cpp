// Bounds and coordinate conversion through nested, scaled, mirrored and rotated containers.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace platform;

namespace {

constexpr double kPi = std::numbers::pi;

// Compared within 1e-9 because scaling and above all rotation leave small rounding errors.
void expectRect(const Rectangle& actual, const Rectangle& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

void expectPoint(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// stage > outer (100,50) x2 > inner (10,10) x0.5 > quad 20x10 at (4,6)
struct Nested {
    StagePtr stage = std::make_shared<Stage>(800, 480);
    SpritePtr outer = std::make_shared<Sprite>();
    SpritePtr inner = std::make_shared<Sprite>();
    QuadPtr quad = std::make_shared<Quad>(20, 10);
    // The two scales cancel out (2 x 0.5 = 1), so the quad has its own 20x10 size again on the
    // stage but is half as large in the outer sprite's space.
    Nested() {
        outer->setPosition(100, 50);
        outer->setScale(2);
        inner->setPosition(10, 10);
        inner->setScale(0.5);
        quad->setPosition(4, 6);
        stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(quad);
    }
};

}  // namespace

TEST(Bounds, NestedScaledContainers) {
    Nested t;
    expectRect(t.quad->getBounds(t.quad.get()), {0, 0, 20, 10});
    expectRect(t.quad->getBounds(t.inner.get()), {4, 6, 20, 10});
    // Position and size both take the inner scale: 10 + 4 x 0.5 = 12, 10 + 6 x 0.5 = 13, and 20x10
    // becomes 10x5.
    expectRect(t.quad->getBounds(t.outer.get()), {12, 13, 10, 5});
    // One level further up: 100 + 12 x 2 = 124 and 50 + 13 x 2 = 76.
    expectRect(t.quad->getBounds(t.stage.get()), {124, 76, 20, 10});
    // With no target space given, the result is the same as for the stage at the top of the tree.
    expectRect(t.quad->getBounds(nullptr), {124, 76, 20, 10});
    expectRect(t.outer->getBounds(t.stage.get()), {124, 76, 20, 10});
    // From the top down: the outer sprite seen from inside the quad.
    expectRect(t.outer->getBounds(t.quad.get()), {0, 0, 20, 10});
    // Width is measured in the parent's space, so an object's own scale counts but its parents' do
    // not: the inner sprite is 20 x 0.5 = 10 and the outer one 10 x 2 = 20.
    EXPECT_DOUBLE_EQ(t.quad->width(), 20);
    EXPECT_DOUBLE_EQ(t.inner->width(), 10);
    EXPECT_DOUBLE_EQ(t.outer->width(), 20);
}

TEST(Bounds, BoundsInASiblingSpace) {
    Nested t;
    auto other = std::make_shared<Sprite>();
    // The two spaces meet only at the stage, so the way leads up and down again: (124 - 24) / 4 =
    // 25, (76 - 16) / 4 = 15, and 20x10 becomes 5x2.5.
    other->setPosition(24, 16);
    other->setScale(4);
    t.stage->addChild(other);
    // Stage bounds {124,76,20,10} seen from a space at (24,16) scaled 4.
    expectRect(t.quad->getBounds(other.get()), {25, 15, 5, 2.5});
}

TEST(Bounds, LocalToGlobalAndBackThroughNesting) {
    Nested t;
    expectPoint(t.quad->localToGlobal({0, 0}), {124, 76});
    expectPoint(t.quad->localToGlobal({20, 10}), {144, 86});
    // The scales cancel, so only the offset is taken off: 134 - 124 = 10 and 81 - 76 = 5.
    expectPoint(t.quad->globalToLocal({134, 81}), {10, 5});
    expectPoint(t.inner->globalToLocal(t.inner->localToGlobal({-7, 3.5})), {-7, 3.5});
}

TEST(Bounds, MirroredContainer) {
    auto stage = std::make_shared<Stage>(800, 480);
    auto mirror = std::make_shared<Sprite>();
    mirror->setX(200);
    // Maps x to 200 - x. The quad's 10 to 60 becomes 190 to 140, so the bounds start at what was
    // its right edge.
    mirror->setScaleX(-1);
    auto quad = std::make_shared<Quad>(50, 20);
    quad->setX(10);
    mirror->addChild(quad);
    stage->addChild(mirror);
    expectRect(quad->getBounds(stage.get()), {140, 0, 50, 20});
    expectPoint(quad->localToGlobal({5, 2}), {185, 2});
    expectPoint(quad->globalToLocal({185, 2}), {5, 2});
    // Width is always positive, and setting it keeps the mirror.
    EXPECT_DOUBLE_EQ(mirror->width(), 50);
    mirror->setWidth(100);
    // The width doubles from 50 to 100, so the scale does too, with its sign kept. The far edge is
    // then at 200 - 2 x 60 = 80.
    EXPECT_DOUBLE_EQ(mirror->scaleX(), -2);
    expectRect(quad->getBounds(stage.get()), {80, 0, 100, 20});
}

TEST(Bounds, RotatedContainerWithPivot) {
    auto stage = std::make_shared<Stage>(800, 480);
    auto turn = std::make_shared<Sprite>();
    turn->setPosition(100, 100);
    turn->setRotation(kPi / 2);
    auto quad = std::make_shared<Quad>(40, 20);
    turn->addChild(quad);
    stage->addChild(turn);
    // A quarter turn clockwise on screen: (x, y) -> (100 - y, 100 + x).
    expectRect(quad->getBounds(stage.get()), {80, 100, 20, 40});
    expectPoint(quad->localToGlobal({40, 0}), {100, 140});
    expectPoint(quad->globalToLocal({90, 110}), {10, 10});
    // Measured in the parent's space, a quarter turn swaps the quad's 40 and 20.
    EXPECT_NEAR(turn->width(), 20, 1e-9);
    EXPECT_NEAR(turn->height(), 40, 1e-9);

    // Half a turn about the quad's centre keeps its bounds in place.
    auto spun = std::make_shared<Quad>(40, 20);
    // The pivot is the point that lands on the position, so the quad is centred on (300, 300).
    // After half a turn its own origin is at the bottom right corner, (320, 310).
    spun->setPivotX(20);
    spun->setPivotY(10);
    spun->setPosition(300, 300);
    spun->setRotation(kPi);
    stage->addChild(spun);
    expectRect(spun->getBounds(stage.get()), {280, 290, 40, 20});
    expectPoint(spun->localToGlobal({0, 0}), {320, 310});
}

TEST(Bounds, RotationIsKeptWithinHalfATurn) {
    Quad q(1, 1);
    // A full turn is taken off: 3/2 pi - 2 pi = -pi/2. Below, one is added: -5/2 pi + 2 pi =
    // -pi/2.
    q.setRotation(3 * kPi / 2);
    EXPECT_NEAR(q.rotation(), -kPi / 2, 1e-12);
    q.setRotation(-5 * kPi / 2);
    EXPECT_NEAR(q.rotation(), -kPi / 2, 1e-12);
}

TEST(Bounds, ContainerBoundsUniteItsChildren) {
    auto box = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(10, 10);
    auto b = std::make_shared<Quad>(10, 30);
    a->setPosition(-5, 0);
    b->setPosition(20, -10);
    box->addChild(a);
    box->addChild(b);
    // The children span x -5 to 5 and 20 to 30, and y 0 to 10 and -10 to 20. Together that is -5
    // to 30 by -10 to 20, with the gap between them included.
    expectRect(box->getBounds(box.get()), {-5, -10, 35, 30});
    // An empty container is a point at its origin.
    auto empty = std::make_shared<Sprite>();
    empty->setPosition(7, 8);
    box->addChild(empty);
    expectRect(empty->getBounds(box.get()), {7, 8, 0, 0});
}

TEST(Bounds, SettingWidthAndHeightStretches) {
    auto stage = std::make_shared<Stage>(800, 480);
    auto quad = std::make_shared<Quad>(40, 20);
    stage->addChild(quad);
    // Each setter changes only the scale of its own axis: 100 / 40 = 2.5 and 10 / 20 = 0.5.
    quad->setWidth(100);
    quad->setHeight(10);
    EXPECT_DOUBLE_EQ(quad->scaleX(), 2.5);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(quad->width(), 100);
    EXPECT_DOUBLE_EQ(quad->height(), 10);
}

TEST(Bounds, AnObjectWithoutParentMeasuresWithItsOwnScale) {
    // Widgets are often measured before they are added (to place them against the right edge).
    auto quad = std::make_shared<Quad>(40, 20);
    quad->setScale(0.5);
    EXPECT_DOUBLE_EQ(quad->width(), 20);
    EXPECT_DOUBLE_EQ(quad->height(), 10);
    auto box = std::make_shared<Sprite>();
    box->addChild(std::make_shared<Quad>(40, 20));
    box->setScaleX(2);
    EXPECT_DOUBLE_EQ(box->width(), 80);
    // The new scale follows from the unscaled width, 20 / 40 = 0.5, and is not multiplied onto the
    // old scale of 2.
    box->setWidth(20);
    EXPECT_DOUBLE_EQ(box->scaleX(), 0.5);
}

TEST(Bounds, TransformationMatrixBetweenSpaces) {
    Nested t;
    // The matrix takes points from the object's own space to the space passed in, so the quad's
    // origin comes out where the outer sprite sees it. Swapping the two objects gives the inverse.
    Matrix toOuter = t.quad->getTransformationMatrix(t.outer.get());
    expectPoint(toOuter.transform(0, 0), {12, 13});
    Matrix fromOuter = t.outer->getTransformationMatrix(t.quad.get());
    expectPoint(fromOuter.transform(12, 13), {0, 0});
    // The quad sits at (4, 6) in its parent, so that point is the origin in the quad's space.
    Matrix fromParent = t.inner->getTransformationMatrix(t.quad.get());
    expectPoint(fromParent.transform(4, 6), {0, 0});
    // From a space to itself the matrix leaves points as they are.
    Matrix self = t.quad->getTransformationMatrix(t.quad.get());
    expectPoint(self.transform(3, 4), {3, 4});
}
