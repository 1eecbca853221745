#pragma once

#include <cstdint>

namespace platform {

/// Where each channel of a 32-bit pixel sits (a byte a channel).
struct PixelLayout {
    int r = 16, g = 8, b = 0, a = 24;
};

/// Pixels in memory, borrowed; `stride` counts pixels from one row to the next.
struct PixelImage {
    std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, stride = 0;
    PixelLayout layout;
};

/// A corner of a triangle: where it lands in the target's pixels, where it samples the source
/// (in the source's pixels), and the colour multiplied in. Red, green and blue above 1 brighten
/// (the product is clamped, as a multiplying shader gives); alpha is 0..1.
struct RasterVertex {
    float x = 0, y = 0, u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

/// Fills textured, colour-multiplied triangles straight into pixels in memory, blended as the
/// software renderer blends. The drawing library's own triangle filler blends every triangle
/// through a scratch picture of its bounds, which makes a fighter's mesh cost most of a frame;
/// this one walks each triangle's rows once. Pixel centres inside a triangle are filled, with
/// a shared edge's pixels going to exactly one of its two triangles.
class TriangleRaster {
  public:
    enum class Blend { NORMAL, ADD };
    /// Pixels that may change; right and bottom are exclusive.
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    /// Whether it fills these layouts: a target with alpha, red, green and blue from the top
    /// byte down, from a source laid out the same or with red and blue trading places.
    static bool fills(const PixelLayout& target, const PixelLayout& source);
    /// Indices are in threes; a triangle with an index outside the vertices, a corner that is
    /// not a number or no area is skipped, and layouts it does not fill draw nothing. `smoothing` samples
    /// between texels (bilinear), otherwise the nearest texel.
    static void draw(const PixelImage& target, const PixelImage& source, const RasterVertex* vertices,
                     int vertexCount, const int* indices, int indexCount, Blend blend, bool smoothing,
                     Box clip);
};

}  // namespace platform
