/*
 * Checks the arithmetic of 2D matrices and rectangles on numbers that can be worked out by hand.
 * Points go through single matrices, products and inverses, and rectangles through the hull of
 * their transformed corners. Results of floating-point work are compared within a small tolerance,
 * the plain rectangle sums exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

using platform::Matrix;
using platform::Point;
using platform::Rectangle;

namespace {

void expectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

// Fills a, b, c, d in the order of the matrix layout; a positive angle turns the x axis toward the
// y axis.
Matrix rotation(double radians) {
    return {std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
}

}  // namespace

TEST(Matrix, TransformsWithTheClassicLayout) {
    Matrix m{2, 0.5, -1, 3, 10, 20};
    // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    expectNear(m.transform(1, 2), {2 - 2 + 10, 0.5 + 6 + 20});
}

TEST(Matrix, ProductAppliesTheInnerMatrixFirst) {
    Matrix scale = Matrix::scaling(2, 3);
    Matrix move = Matrix::translation(10, 20);
    // The right-hand factor acts first: (1, 1) scales to (2, 3), then moves to (12, 23). The other
    // order moves to (11, 21), then scales to (22, 63).
    expectNear((move * scale).transform(1, 1), {12, 23});
    expectNear((scale * move).transform(1, 1), {22, 63});
}

TEST(Matrix, InverseUndoesTheTransform) {
    Matrix m = Matrix::translation(5, -7) * rotation(0.7) * Matrix::scaling(-2, 0.5);
    Point p{13, -4};
    // The inverse is tried on both sides, with a mirrored, uneven scale and a rotation in the mix.
    expectNear(m.inverted().transform(m.transform(p)), p);
    expectNear(m.transform(m.inverted().transform(p)), p);
}

TEST(Matrix, AxisAlignedOnlyWithoutRotationOrSkew) {
    EXPECT_TRUE(Matrix::scaling(-1, 2).isAxisAligned());
    EXPECT_FALSE(rotation(0.1).isAxisAligned());
}

TEST(Matrix, TransformRectGivesTheAxisAlignedHull) {
    struct Case {
        const char* what;
        Matrix m;
        Rectangle expected;
    };
    // The hull keeps a positive size even when mirrored. A quarter turn sends (x, y) to (-y, x),
    // so 40 x 20 becomes x -20 to 0 and y 0 to 40.
    const Case cases[] = {
        {"moved", Matrix::translation(10, 5), {10, 5, 40, 20}},
        {"mirrored", Matrix::scaling(-1, 1), {-40, 0, 40, 20}},
        {"flipped and scaled", Matrix::scaling(2, -0.5), {0, -10, 80, 10}},
        {"quarter turn", rotation(std::numbers::pi / 2), {-20, 0, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rectangle r = c.m.transformRect({0, 0, 40, 20});
        EXPECT_NEAR(r.x, c.expected.x, 1e-9);
        EXPECT_NEAR(r.y, c.expected.y, 1e-9);
        EXPECT_NEAR(r.width, c.expected.width, 1e-9);
        EXPECT_NEAR(r.height, c.expected.height, 1e-9);
    }
}

TEST(Rectangle, ContainsIsHalfOpen) {
    // The left and top edges belong to the rectangle; the right edge, 30, and the bottom edge, 20,
    // do not. An empty one contains not even its own corner.
    Rectangle r{10, 10, 20, 10};
    EXPECT_TRUE(r.contains(10, 10));
    EXPECT_TRUE(r.contains(29.9, 19.9));
    EXPECT_FALSE(r.contains(30, 15));
    EXPECT_FALSE(r.contains(15, 20));
    EXPECT_FALSE(Rectangle{}.contains(0, 0));
}

TEST(Rectangle, IntersectionAndUnion) {
    Rectangle a{0, 0, 20, 20}, b{10, 5, 20, 30};
    // The overlap runs over x 10 to 20 and y 5 to 20, the union over x 0 to 30 and y 0 to 35.
    EXPECT_EQ(a.intersection(b), (Rectangle{10, 5, 10, 15}));
    EXPECT_EQ(a.united(b), (Rectangle{0, 0, 30, 35}));
    EXPECT_TRUE(a.intersection({50, 50, 5, 5}).isEmpty());
}
