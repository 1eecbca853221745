#pragma once

#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform {

/// A 2D affine transform in the classic display-framework layout:
/// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix identity() { return {}; }
    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    Point transform(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point transform(double x, double y) const { return transform(Point{x, y}); }

    /// This matrix applied after `inner`: (this * inner)(p) = this(inner(p)).
    Matrix operator*(const Matrix& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    /// False for a transform that flattens everything onto a line or a point (a scale of 0).
    bool isInvertible() const { return a * d - b * c != 0; }

    Matrix inverted() const {
        double det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, -tx, -ty};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }

    /// True when the transform keeps rectangles axis-aligned (no rotation or skew).
    bool isAxisAligned() const { return b == 0 && c == 0; }

    /// The axis-aligned bounds of a rectangle after this transform.
    Rectangle transformRect(const Rectangle& r) const;
};

}  // namespace platform
