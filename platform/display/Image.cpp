/*
 * Draws a texture over a stored rectangle that serves both bounds and drawing, so swapping the
 * texture changes the picture but not the area it fills.
 */
#include "platform/display/Image.hpp"

#include <algorithm>

#include "platform/render/Painter.hpp"

namespace platform {

Image::Image(TexturePtr texture) : mTexture(std::move(texture)) {
    readjustSize();
}

void Image::setTexture(TexturePtr texture) {
    mTexture = std::move(texture);
}

void Image::readjustSize() {
    // Without a texture the size becomes 0 by 0, which also empties the bounds.
    mWidth = mTexture ? mTexture->width() : 0;
    mHeight = mTexture ? mTexture->height() : 0;
}

Rectangle Image::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, mWidth, mHeight});
}

void Image::render(Painter& painter, double parentAlpha) {
    if (!mTexture) return;
    painter.drawTexture(*mTexture, {0, 0, mWidth, mHeight}, mColor,
                        parentAlpha * std::clamp(alpha(), 0.0, 1.0), mSmoothing);
}

}  // namespace platform
