/*
 * Cuts the rectangle down to what is visible, picks one row copier for the whole draw, and runs it
 * row by row. The blend, the channel order and whether there is a tint are template parameters, so
 * the choice is made once and not for every pixel. A row is then copied in fours where that is
 * possible, and pixel by pixel otherwise.
 */
#include "platform/render/RectCopy.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/render/PixelBlend.hpp"

namespace platform {

namespace {

using pixelblend::Tint;

// 0..255 as an 8.8 multiplier, 255 making exactly 256 (1).
int multiplier(int byte) {
    // The top bit adds the one: 127 stays 127, 128 becomes 129 and 255 becomes 256, so that (255 *
    // 256) >> 8 is still 255.
    return byte + (byte >> 7);
}

template <bool SWAP>
std::uint32_t inTargetOrder(std::uint32_t t) {
    // Alpha and green stay while the other two bytes trade places: 0x80112233 becomes 0x80332211.
    return SWAP ? (t & 0xFF00FF00u) | (t & 255) << 16 | ((t >> 16) & 255) : t;
}

template <bool ADD, bool SWAP, Tint TINT>
void copyRow(std::uint32_t* out, const std::uint32_t* in, int count, int cr, int cg, int cb, int ca) {
    int i = 0;
    // Only an untinted normal blend may store a solid texel as it is; adding needs the pixel
    // underneath, and a tint changes the texel.
    if constexpr (!ADD && TINT == Tint::PLAIN) {
        // Four at a time: solid pixels straight across and clear ones skipped, as most of a
        // picture is one or the other.
        for (; i + 4 <= count; i += 4) {
            const std::uint32_t t0 = in[i], t1 = in[i + 1], t2 = in[i + 2], t3 = in[i + 3];
            // The AND of the alphas is 255 only when all four are solid, and the OR below is 0
            // only when all four are clear.
            if (((t0 & t1 & t2 & t3) >> 24) == 255) {
                out[i] = inTargetOrder<SWAP>(t0);
                out[i + 1] = inTargetOrder<SWAP>(t1);
                out[i + 2] = inTargetOrder<SWAP>(t2);
                out[i + 3] = inTargetOrder<SWAP>(t3);
            } else if (((t0 | t1 | t2 | t3) >> 24) != 0) {
                for (int k = i; k < i + 4; ++k)
                    out[k] = pixelblend::texel<ADD, SWAP, TINT>(out[k], in[k], cr, cg, cb, ca);
            }
        }
    }
    for (; i < count; ++i) out[i] = pixelblend::texel<ADD, SWAP, TINT>(out[i], in[i], cr, cg, cb, ca);
}

using RowCopier = void (*)(std::uint32_t*, const std::uint32_t*, int, int, int, int, int);

template <bool ADD, bool SWAP>
RowCopier copierFor(Tint tint) {
    // One colour serves the whole copy, so VARYING does not arise.
    return tint == Tint::PLAIN ? copyRow<ADD, SWAP, Tint::PLAIN> : copyRow<ADD, SWAP, Tint::FLAT>;
}

RowCopier copierFor(bool add, bool swap, Tint tint) {
    if (add) return swap ? copierFor<true, true>(tint) : copierFor<true, false>(tint);
    return swap ? copierFor<false, true>(tint) : copierFor<false, false>(tint);
}

}  // namespace

void RectCopy::draw(const PixelImage& target, const PixelImage& source, Rect from, int x, int y,
                    TriangleRaster::Blend blend, std::uint32_t tint, int alpha, TriangleRaster::Box clip) {
    if (!target.pixels || !source.pixels || !TriangleRaster::fills(target.layout, source.layout)) return;
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == 0) return;
    // The part of the rectangle inside the source, then inside the target and the clip.
    const int sx0 = std::max(from.x, 0), sy0 = std::max(from.y, 0);
    const int sx1 = std::min(from.x + from.width, source.width),
              sy1 = std::min(from.y + from.height, source.height);
    // What is cut off the source moves the landing place too: from.x = -3 and x = 10 put source
    // column 0 at 13.
    const int left = std::max({clip.left, 0, x + (sx0 - from.x)});
    const int top = std::max({clip.top, 0, y + (sy0 - from.y)});
    const int right = std::min({clip.right, target.width, x + (sx1 - from.x)});
    const int bottom = std::min({clip.bottom, target.height, y + (sy1 - from.y)});
    if (right <= left || bottom <= top) return;

    const int r = int((tint >> 16) & 255), g = int((tint >> 8) & 255), b = int(tint & 255);
    const Tint kind = r == 255 && g == 255 && b == 255 && alpha == 255 ? Tint::PLAIN : Tint::FLAT;
    // Comparing red alone is enough, since the layouts that passed the test above differ only in
    // red and blue trading places.
    const RowCopier copy =
        copierFor(blend == TriangleRaster::Blend::ADD, source.layout.r != target.layout.r, kind);
    for (int row = top; row < bottom; ++row) {
        // Undoes the shift: with left = 13 in that example, the first column read is -3 + 13 - 10
        // = 0.
        const std::uint32_t* in =
            source.pixels + std::ptrdiff_t(from.y + row - y) * source.stride + (from.x + left - x);
        copy(target.pixels + std::ptrdiff_t(row) * target.stride + left, in, right - left, multiplier(r),
             multiplier(g), multiplier(b), multiplier(alpha));
    }
}

}  // namespace platform
