/*
 * Scans a picture's alpha once into a flat list of runs, then draws by walking the runs of the
 * visible rows. Runs hold positions and not colours, so blend reads the pixels from the picture it
 * is given, whose alpha must still be what was scanned. Clear pixels belong to no run and are
 * never visited.
 */
#include "platform/render/PixelRuns.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/render/PixelBlend.hpp"

namespace platform {

PixelRuns::PixelRuns(const PixelImage& picture) : mWidth(picture.width), mHeight(picture.height) {
    mRowStarts.reserve(std::size_t(std::max(0, mHeight)) + 1);
    for (int y = 0; y < mHeight; ++y) {
        mRowStarts.push_back(std::uint32_t(mRuns.size()));
        const std::uint32_t* row = picture.pixels + std::ptrdiff_t(y) * picture.stride;
        int x = 0;
        while (x < mWidth) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha == 0) {
                ++x;
                continue;
            }
            // Alphas 0, 255, 255, 128, 64, 0 give two runs: start 1, length 2, solid; then start
            // 3, length 2, blended.
            const bool solid = alpha == 255;
            int end = x + 1;
            while (end < mWidth && (row[end] >> 24) != 0 && ((row[end] >> 24) == 255) == solid) ++end;
            mRuns.push_back({x, end - x, solid});
            x = end;
        }
    }
    // The closing entry gives the last row an end too; a clear row has the same start as the next
    // and so no runs.
    mRowStarts.push_back(std::uint32_t(mRuns.size()));
}

void PixelRuns::blend(const PixelImage& target, const PixelImage& picture, int x, int y,
                      TriangleRaster::Box clip) const {
    if (!target.pixels || !picture.pixels || picture.width != mWidth || picture.height != mHeight) return;
    // Cutting to the picture's own place as well keeps sy within its rows, and so within
    // mRowStarts.
    clip.left = std::max({clip.left, 0, x});
    clip.top = std::max({clip.top, 0, y});
    clip.right = std::min({clip.right, target.width, x + mWidth});
    clip.bottom = std::min({clip.bottom, target.height, y + mHeight});
    for (int row = clip.top; row < clip.bottom; ++row) {
        const int sy = row - y;
        const std::uint32_t* from = picture.pixels + std::ptrdiff_t(sy) * picture.stride;
        std::uint32_t* to = target.pixels + std::ptrdiff_t(row) * target.stride;
        for (std::uint32_t i = mRowStarts[std::size_t(sy)]; i < mRowStarts[std::size_t(sy) + 1]; ++i) {
            const Run& run = mRuns[i];
            // With x = -10, clip.left 0 and a run of 20 from column 5, first is 0 and end is 15,
            // read from column 10 on.
            const int first = std::max(clip.left, x + run.start);
            const int end = std::min(clip.right, x + run.start + run.length);
            if (end <= first) continue;
            if (run.solid) {
                std::memcpy(to + first, from + (first - x), std::size_t(end - first) * sizeof(std::uint32_t));
                continue;
            }
            for (int px = first; px < end; ++px) {
                const std::uint32_t s = from[px - x];
                to[px] = pixelblend::over(to[px], int((s >> 16) & 255), int((s >> 8) & 255), int(s & 255),
                                          int(s >> 24));
            }
        }
    }
}

}  // namespace platform
