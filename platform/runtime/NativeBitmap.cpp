/*
 * Sizes, draws and bounds one texture, with the same display size feeding both the drawing and the
 * hit area.
 */
#include "platform/runtime/NativeBitmap.hpp"

#include <algorithm>

#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

double NativeBitmap::displayWidth() const {
    return width >= 0 ? width : (mTexture ? mTexture->width() : 0);
}
double NativeBitmap::displayHeight() const {
    return height >= 0 ? height : (mTexture ? mTexture->height() : 0);
}

void NativeBitmap::drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double a) {
    if (!mTexture || mTexture->disposed()) return;
    Rectangle pixels = mapped({0, 0, displayWidth(), displayHeight()}, ox, oy, sx, sy);
    canvas.drawTexture(*mTexture, pixels, a, smoothing);
    // The tint is laid over the picture as a flat rectangle, so it must come second; an alpha of
    // 0.8 with tintAmount 0.5 fills at 0.4.
    if (tintAmount > 0) canvas.fillRect(pixels, tintColor, a * std::min(tintAmount, 1.0));
}

std::optional<Rectangle> NativeBitmap::selfBounds() const {
    if (!mTexture) return std::nullopt;
    return Rectangle{0, 0, displayWidth(), displayHeight()};
}

}  // namespace platform
