#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

/// The pixels of one offscreen pass, as RGBA bytes row after row. Drawn passes arrive with
/// premultiplied alpha; filters say which form they leave behind.
struct FilterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    bool premultiplied = true;

    std::uint8_t* at(int x, int y) {
        return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    }

    /// Straight alpha from premultiplied. Added light (colour above its alpha, as additive
    /// drawing onto a clear target leaves it) keeps its brightness by raising the alpha.
    void unpremultiply();
    void premultiply();

    /// Blurs the channels picked by `mask` (bit 0 red ... bit 3 alpha) with `passes` box
    /// blurs of the given radii; outside the image counts as transparent black.
    void boxBlur(int radiusX, int radiusY, int passes, unsigned mask = 0xF);
    /// One channel as its own plane (for glows and shadows).
    std::vector<std::uint8_t> plane(int channel) const;
    /// Lays a coloured copy of a coverage plane (shifted by dx, dy) under the picture: glows
    /// and drop shadows. The coverage is strengthened and clamped, then scaled by `alpha`.
    void underlay(const std::vector<std::uint8_t>& coverage, int dx, int dy, std::uint32_t color,
                  double alpha, double strength);
};

/// Box-blurs one plane of bytes in place.
void boxBlurPlane(std::vector<std::uint8_t>& plane, int width, int height, int radiusX, int radiusY,
                  int passes);

}  // namespace platform
