#pragma once

#include <cstdint>

#include "platform/render/TriangleRaster.hpp"

namespace platform {

/// Copies a rectangle of a picture pixel for pixel onto a target (unscaled, unturned), blended
/// as the software renderer blends, a colour multiplied in. A frame's straight copies (bars,
/// buttons, digits) go this way: through the drawing library each sets up a blit of its own.
/// Layouts are those `TriangleRaster::fills` takes.
class RectCopy {
  public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    /// `from`: the rectangle of the source; (x, y): where its top-left lands; `tint`: red, green
    /// and blue from the top byte down; `alpha` 0..255. What falls outside the source, the
    /// target or `clip` is left out.
    static void draw(const PixelImage& target, const PixelImage& source, Rect from, int x, int y,
                     TriangleRaster::Blend blend, std::uint32_t tint, int alpha, TriangleRaster::Box clip);
};

}  // namespace platform
