#pragma once

// Blending of straight-alpha colour onto pixels with alpha, red, green and blue from the top
// byte down, as the software renderer blends: what our own fillers and copiers share.

#include <algorithm>
#include <cstdint>

// Called for every pixel: kept inline even where the compiler would rather not (a call a pixel
// costs as much as the blending).
#if defined(__GNUC__)
#define DINO_PIXEL_INLINE [[gnu::always_inline]] inline
#else
#define DINO_PIXEL_INLINE inline
#endif

namespace platform::pixelblend {

/// x / 255, rounded, for x up to 255 * 255 * 2.
DINO_PIXEL_INLINE int div255(int x) {
    return (x + 1 + (x >> 8)) >> 8;
}

DINO_PIXEL_INLINE std::uint32_t pack(int a, int r, int g, int b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

/// Colour (`sa` above 0) over the pixel.
DINO_PIXEL_INLINE std::uint32_t over(std::uint32_t d, int sr, int sg, int sb, int sa) {
    if (sa >= 255) return pack(255, sr, sg, sb);
    const int keep = 255 - sa;
    return pack(sa + div255(int(d >> 24) * keep), div255(sr * sa + int((d >> 16) & 255) * keep),
                div255(sg * sa + int((d >> 8) & 255) * keep), div255(sb * sa + int(d & 255) * keep));
}

/// Colour times its alpha added to the pixel, which keeps its own alpha.
DINO_PIXEL_INLINE std::uint32_t add(std::uint32_t d, int sr, int sg, int sb, int sa) {
    return pack(int(d >> 24), std::min(255, int((d >> 16) & 255) + div255(sr * sa)),
                std::min(255, int((d >> 8) & 255) + div255(sg * sa)),
                std::min(255, int(d & 255) + div255(sb * sa)));
}

/// How a picture's colour is multiplied in: not at all (white, opaque), the same everywhere, or
/// varying from pixel to pixel.
enum class Tint { PLAIN, FLAT, VARYING };

/// A texel (alpha in the top byte; red and blue trading places when `SWAP`) with the colour
/// multiplied in (8.8: 256 is 1; red, green and blue may pass it), onto the pixel.
template <bool ADD, bool SWAP, Tint TINT>
DINO_PIXEL_INLINE std::uint32_t texel(std::uint32_t d, std::uint32_t t, int cr, int cg, int cb, int ca) {
    int sa = int(t >> 24);
    if constexpr (TINT != Tint::PLAIN) sa = (sa * ca) >> 8;
    if (sa == 0) return d;
    int sr = int(SWAP ? t & 255 : (t >> 16) & 255), sg = int((t >> 8) & 255);
    int sb = int(SWAP ? (t >> 16) & 255 : t & 255);
    if constexpr (TINT != Tint::PLAIN) {
        sr = std::min(255, (sr * cr) >> 8);
        sg = std::min(255, (sg * cg) >> 8);
        sb = std::min(255, (sb * cb) >> 8);
    }
    if constexpr (ADD)
        return add(d, sr, sg, sb, sa);
    else
        return over(d, sr, sg, sb, sa);
}

}  // namespace platform::pixelblend
