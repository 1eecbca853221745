/*
 * Paints a list of filled rectangles in the order they were added, so later ones cover earlier
 * ones, and reports their union as the touch area.
 */
#include "platform/runtime/NativeShape.hpp"

#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

void NativeShape::drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double a) {
    for (const Fill& f : mFills) canvas.fillRect(mapped(f.rect, ox, oy, sx, sy), f.rgb, a * f.alpha);
}

std::optional<Rectangle> NativeShape::selfBounds() const {
    if (mFills.empty()) return std::nullopt;
    Rectangle all = mFills.front().rect;
    for (const Fill& f : mFills) all = all.united(f.rect);
    return all;
}

}  // namespace platform
