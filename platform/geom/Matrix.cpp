/*
 * Finds the upright box around a rectangle after a transform.
 */
#include "platform/geom/Matrix.hpp"

#include <algorithm>

namespace platform {

Rectangle Matrix::transformRect(const Rectangle& r) const {
    // Rotation can make any corner the outermost, so all four are tested: a quarter turn of (0, 0,
    // 10, 20) with b = 1, c = -1 gives (-20, 0, 20, 10).
    const Point corners[4] = {transform(r.left(), r.top()), transform(r.right(), r.top()),
                              transform(r.left(), r.bottom()), transform(r.right(), r.bottom())};
    double minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace platform
