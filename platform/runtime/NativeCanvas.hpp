#pragma once

#include <cstdint>

#include "platform/geom/Rectangle.hpp"

namespace platform {

class Texture;

/// What the native layer draws with, in output pixels: the window's renderer in the game,
/// a recording canvas in tests.
class NativeCanvas {
  public:
    virtual ~NativeCanvas() = default;
    virtual void fillRect(const Rectangle& pixels, std::uint32_t rgb, double alpha) = 0;
    virtual void drawTexture(const Texture& texture, const Rectangle& pixels, double alpha,
                             bool smoothing) = 0;
    /// Narrows drawing to a rectangle until the matching pop.
    virtual void pushClip(const Rectangle& pixels) = 0;
    virtual void popClip() = 0;
};

}  // namespace platform
