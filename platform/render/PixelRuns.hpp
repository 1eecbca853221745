#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/TriangleRaster.hpp"

namespace platform {

/// A picture's rows as runs of solid and of partly see-through pixels, found once, so that
/// copying it straight onto a target skips what is clear, copies what is solid row by row and
/// blends only the rest. A battle's background layers, each wider than the screen and mostly
/// clear or solid, are drawn so every frame. Pixels have alpha, red, green and blue from the
/// top byte down, as the target's do.
class PixelRuns {
  public:
    explicit PixelRuns(const PixelImage& picture);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// Blends `picture` (the one the runs were found in) onto the target with its top-left
    /// corner at (x, y), inside `clip`.
    void blend(const PixelImage& target, const PixelImage& picture, int x, int y,
               TriangleRaster::Box clip) const;

  private:
    struct Run {
        std::int32_t start = 0, length = 0;
        bool solid = false;
    };
    int mWidth = 0, mHeight = 0;
    std::vector<Run> mRuns;
    std::vector<std::uint32_t> mRowStarts;  // each row's first run; one more at the end
};

}  // namespace platform
