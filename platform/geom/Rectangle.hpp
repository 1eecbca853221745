/*
 * Describes an upright rectangle by corner and size, with edge, hit and overlap tests computed on
 * demand, so there is no derived state to keep in step.
 */
#pragma once

#include <algorithm>

#include "platform/geom/Point.hpp"

namespace platform {

/// An axis-aligned rectangle; width and height are never negative once normalised.
struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const {
        // Right and bottom edges are excluded, so a point on the border of two adjoining
        // rectangles belongs to just one.
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    bool contains(const Point& p) const { return contains(p.x, p.y); }
    bool operator==(const Rectangle& o) const = default;

    Rectangle intersection(const Rectangle& o) const {
        double l = std::max(left(), o.left());
        double t = std::max(top(), o.top());
        double r = std::min(right(), o.right());
        double b = std::min(bottom(), o.bottom());
        // Rectangles that only touch count as apart, and the result has zero size, never a
        // negative one.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }

    Rectangle united(const Rectangle& o) const {
        double l = std::min(left(), o.left());
        double t = std::min(top(), o.top());
        double r = std::max(right(), o.right());
        double b = std::max(bottom(), o.bottom());
        // Empty rectangles are not skipped: an empty one at (0, 0) joined with (10, 10, 5, 5)
        // gives (0, 0, 15, 15).
        return {l, t, r - l, b - t};
    }
};

}  // namespace platform
