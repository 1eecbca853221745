/*
 * Draws and measures the current frame of a clip, whose 1-based number gotoAndStop keeps inside
 * the list so that the other methods can index by it.
 */
#include "platform/runtime/NativeClip.hpp"

#include <algorithm>

#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

void NativeClip::gotoAndStop(int frame) {
    // An empty list has no valid range to clamp to. With 3 frames, 9 becomes 3 and 0 becomes 1.
    if (mFrames.empty()) return;
    mCurrent = std::clamp(frame, 1, totalFrames());
}

void NativeClip::drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double a) {
    if (mFrames.empty()) return;
    const Frame& f = mFrames[static_cast<std::size_t>(mCurrent - 1)];
    if (!f.texture || f.texture->disposed()) return;
    canvas.drawTexture(
        *f.texture, mapped({f.offsetX, f.offsetY, f.texture->width(), f.texture->height()}, ox, oy, sx, sy),
        a, smoothing);
}

std::optional<Rectangle> NativeClip::selfBounds() const {
    if (mFrames.empty()) return std::nullopt;
    const Frame& f = mFrames[static_cast<std::size_t>(mCurrent - 1)];
    if (!f.texture) return std::nullopt;
    return Rectangle{f.offsetX, f.offsetY, f.texture->width(), f.texture->height()};
}

}  // namespace platform
