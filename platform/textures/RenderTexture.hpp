#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/OffscreenTexture.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

class DisplayObject;
class Painter;

/// A texture that display objects are drawn into, shown through an Image like any texture
/// (captions and cards stamp their filtered texts into one once per refresh). The pixels are
/// kept in memory, so the picture survives a new renderer. Drawing needs a painter: the
/// current framework's unless one is given.
class RenderTexture : public Texture {
  public:
    RenderTexture(int width, int height);
    static std::shared_ptr<RenderTexture> create(int width, int height);

    /// Fills the whole texture with a colour (0xAARRGGBB; transparent by default).
    void clear(std::uint32_t argb = 0);
    /// Draws an object at its own position, scale and rotation (with its filter and its
    /// blend mode) over what the texture holds. False when there is nothing to draw with.
    bool draw(DisplayObject& object, double alpha = 1.0, Painter* painter = nullptr);
    /// Frees the pixels; images showing the texture then draw nothing.
    void dispose();

    int pixelWidth() const { return mWidth; }
    int pixelHeight() const { return mHeight; }
    /// The pixel at a point as 0xAARRGGBB (tests and picking).
    std::uint32_t pixelAt(int x, int y) const;

  private:
    int mWidth;
    int mHeight;
    OffscreenTexture mScratch{OffscreenTexture::Kind::TARGET};
    std::vector<std::uint8_t> mPass;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace platform
