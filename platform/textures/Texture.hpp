#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Rectangle.hpp"

namespace platform {

class TextureBase;

/// A picture to draw: a region of a bitmap, optionally trimmed. A trimmed texture reports
/// the size of its untrimmed frame, and its pixels sit inside that frame at the trim offset.
class Texture {
  public:
    /// Loads a PNG (or any format SDL_image reads). None when the file cannot be read.
    static std::shared_ptr<Texture> fromFile(const std::filesystem::path& path);
    /// Wraps RGBA bytes (row-major, 4 bytes a pixel).
    static std::shared_ptr<Texture> fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba);
    /// A plain coloured picture (0xAARRGGBB).
    static std::shared_ptr<Texture> solid(int width, int height, std::uint32_t argb);
    /// A texture with a size and no pixels: draws nothing, measures like a picture.
    static std::shared_ptr<Texture> sizeOnly(int width, int height);
    /// A region of another texture, optionally with a trim frame in the classic atlas sense
    /// (frame.x and frame.y are zero or negative: where the frame starts relative to the region).
    static std::shared_ptr<Texture> fromTexture(const std::shared_ptr<Texture>& parent,
                                                const Rectangle& region,
                                                std::optional<Rectangle> frame = std::nullopt);

    Texture(std::shared_ptr<TextureBase> base, Rectangle region, std::optional<Rectangle> frame);

    /// Size of the whole (untrimmed) picture.
    double width() const { return mFrame ? mFrame->width : mRegion.width; }
    double height() const { return mFrame ? mFrame->height : mRegion.height; }
    /// The region inside the base bitmap, in pixels.
    const Rectangle& region() const { return mRegion; }
    const std::optional<Rectangle>& frame() const { return mFrame; }
    /// Where the region's pixels sit inside the picture's own rectangle.
    double trimOffsetX() const { return mFrame ? -mFrame->x : 0; }
    double trimOffsetY() const { return mFrame ? -mFrame->y : 0; }

    const std::shared_ptr<TextureBase>& base() const { return mBase; }
    /// Frees the bitmap; every texture sharing it then draws nothing.
    void dispose();
    bool disposed() const;

  private:
    std::shared_ptr<TextureBase> mBase;
    Rectangle mRegion;
    std::optional<Rectangle> mFrame;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace platform
