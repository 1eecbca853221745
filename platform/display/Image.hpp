#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

/// Draws a texture in a rectangle of the texture's size (from (0,0) in its own space).
/// Changing the texture keeps the rectangle; `readjustSize` takes the new texture's size.
class Image : public DisplayObject {
  public:
    explicit Image(TexturePtr texture);

    const TexturePtr& texture() const { return mTexture; }
    void setTexture(TexturePtr texture);
    void readjustSize();

    /// A colour multiplied into the texture's pixels (0xFFFFFF leaves them as they are).
    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t color) { mColor = color; }
    /// Linear filtering when scaled (on by default).
    bool smoothing() const { return mSmoothing; }
    void setSmoothing(bool on) { mSmoothing = on; }

    double imageWidth() const { return mWidth; }
    double imageHeight() const { return mHeight; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter, double parentAlpha) override;

  private:
    TexturePtr mTexture;
    double mWidth = 0;
    double mHeight = 0;
    std::uint32_t mColor = 0xFFFFFF;
    bool mSmoothing = true;
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace platform
