/*
 * Fills one rectangle with a single colour, using the same local rectangle for bounds and drawing.
 */
#include "platform/display/Quad.hpp"

#include <algorithm>

#include "platform/render/Painter.hpp"

namespace platform {

Quad::Quad(double width, double height, std::uint32_t color)
    : mWidth(width), mHeight(height), mColor(color) {}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, mWidth, mHeight});
}

void Quad::render(Painter& painter, double parentAlpha) {
    // Own alpha is clamped before multiplying: 1.5 under a parent's 0.5 draws at 0.5.
    painter.fillRect({0, 0, mWidth, mHeight}, mColor, parentAlpha * std::clamp(alpha(), 0.0, 1.0));
}

}  // namespace platform
