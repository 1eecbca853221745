#include "platform/render/TriangleRaster.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/PixelBlend.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// Positions along a span are 16.16 fixed point; colours are 8.8 multipliers (256 is 1) carried
// in 16.16, so a span steps with additions alone.
constexpr double kFixed = 65536.0;
constexpr double kFarTexels = 1e6;   // beyond any picture; keeps slivers' steps in range
constexpr double kBrightest = 64.0;  // a colour above this brightens no further
constexpr int kMostColour = int(kBrightest * 256);
constexpr double kMagnified = 0.8;  // texels a pixel below which a picture counts as enlarged

#if !defined(__SSE2__)
// Two pixels mixed channel by channel, `f` of 256 parts of `b`, whatever the layout.
DINO_PIXEL_INLINE std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}
#endif

// Four texels mixed by their share of the sample: across by `fx`, then down by `fy` (of 256).
DINO_PIXEL_INLINE std::uint32_t mix4(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                                     std::uint32_t fx, std::uint32_t fy) {
#if defined(__SSE2__)
    // The same arithmetic, the channels of two texels side by side in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i across = _mm_set_epi16(short(fx), short(fx), short(fx), short(fx), short(256 - fx),
                                         short(256 - fx), short(256 - fx), short(256 - fx));
    const __m128i ab = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(b), int(a)), zero), across);
    const __m128i cd = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set_epi32(0, 0, int(d), int(c)), zero), across);
    const __m128i top = _mm_srli_epi16(_mm_add_epi16(ab, _mm_srli_si128(ab, 8)), 8);
    const __m128i bottom = _mm_srli_epi16(_mm_add_epi16(cd, _mm_srli_si128(cd, 8)), 8);
    const __m128i down = _mm_set_epi16(short(fy), short(fy), short(fy), short(fy), short(256 - fy),
                                       short(256 - fy), short(256 - fy), short(256 - fy));
    const __m128i rows = _mm_mullo_epi16(_mm_unpacklo_epi64(top, bottom), down);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(rows, _mm_srli_si128(rows, 8)), 8);
    return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
    return mix(mix(a, b, fx), mix(c, d, fx), fy);
#endif
}

// The source's pixels, passed by value so that the compiler keeps them in registers (a store
// to the target could otherwise alias them).
struct Source {
    const std::uint32_t* pixels;
    std::ptrdiff_t stride;
    int maxX, maxY;
};

// `CLAMP` keeps the texels read inside the picture; a span whose every sample lies well
// inside goes without.
template <bool CLAMP>
DINO_PIXEL_INLINE int within(int at, int most) {
    return CLAMP ? std::clamp(at, 0, most) : at;
}

template <bool CLAMP>
DINO_PIXEL_INLINE std::uint32_t nearest(const std::uint32_t* pixels, std::ptrdiff_t stride, int maxX,
                                        int maxY, std::int64_t u, std::int64_t v) {
    return pixels[within<CLAMP>(int(v >> 16), maxY) * stride + within<CLAMP>(int(u >> 16), maxX)];
}

template <bool CLAMP>
DINO_PIXEL_INLINE std::uint32_t bilinear(const std::uint32_t* pixels, std::ptrdiff_t stride, int maxX,
                                         int maxY, std::int64_t u, std::int64_t v) {
    // Texel centres sit at half a texel.
    u -= 32768;
    v -= 32768;
    const int x = int(u >> 16), y = int(v >> 16);
    const std::uint32_t fx = std::uint32_t(u >> 8) & 255, fy = std::uint32_t(v >> 8) & 255;
    const int x0 = within<CLAMP>(x, maxX), x1 = within<CLAMP>(x + 1, maxX);
    const std::uint32_t* row0 = pixels + within<CLAMP>(y, maxY) * stride;
    const std::uint32_t* row1 = pixels + within<CLAMP>(y + 1, maxY) * stride;
    const std::uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
    if (a == b && a == c && a == d) return a;  // inside one colour, as most of a picture is
    return mix4(a, b, c, d, fx, fy);
}

// Whether a sample at 16.16 `at` reads only texels 0..most without clamping.
template <bool SMOOTH>
bool readsInside(std::int64_t at, int most) {
    const std::int64_t texel = SMOOTH ? (at - 32768) >> 16 : at >> 16;
    return texel >= 0 && texel + (SMOOTH ? 1 : 0) <= most;
}

// What changes along a span, at its first pixel, and its step a pixel.
struct Span {
    std::int64_t u, v, r, g, b, a;
    std::int64_t du, dv, dr, dg, db, da;
};

using pixelblend::Tint;

// A span's pixels; `CLAMP` where a sample could fall outside the picture.
template <bool SMOOTH, TriangleRaster::Blend BLEND, bool SWAP, Tint TINT, bool CLAMP>
void fillPixels(std::uint32_t* out, int count, const Source source, Span s) {
    const std::uint32_t* const pixels = source.pixels;
    const std::ptrdiff_t stride = source.stride;
    const int maxX = source.maxX, maxY = source.maxY;
    int cr = 256, cg = 256, cb = 256, ca = 256;
    if constexpr (TINT == Tint::FLAT) {
        cr = std::max(0, int(s.r >> 16)), cg = std::max(0, int(s.g >> 16)), cb = std::max(0, int(s.b >> 16));
        ca = std::clamp(int(s.a >> 16), 0, 256);
    }
    for (int i = 0; i < count; ++i) {
        const std::uint32_t t = SMOOTH ? bilinear<CLAMP>(pixels, stride, maxX, maxY, s.u, s.v)
                                       : nearest<CLAMP>(pixels, stride, maxX, maxY, s.u, s.v);
        s.u += s.du, s.v += s.dv;
        if constexpr (TINT == Tint::VARYING) {
            // Stepping may stray a little past the corners' colours: keep them in range.
            cr = std::clamp(int(s.r >> 16), 0, kMostColour), cg = std::clamp(int(s.g >> 16), 0, kMostColour);
            cb = std::clamp(int(s.b >> 16), 0, kMostColour);
            ca = std::clamp(int(s.a >> 16), 0, 256);
            s.r += s.dr, s.g += s.dg, s.b += s.db, s.a += s.da;
        }
        out[i] =
            pixelblend::texel<BLEND == TriangleRaster::Blend::ADD, SWAP, TINT>(out[i], t, cr, cg, cb, ca);
    }
}

// Source and target share the green and alpha bytes; `SWAP` when their red and blue trade places.
template <bool SMOOTH, TriangleRaster::Blend BLEND, bool SWAP, Tint TINT>
void fillSpan(std::uint32_t* out, int count, Source source, Span s) {
    const std::int64_t lastU = s.u + s.du * (count - 1), lastV = s.v + s.dv * (count - 1);
    if (readsInside<SMOOTH>(s.u, source.maxX) && readsInside<SMOOTH>(lastU, source.maxX) &&
        readsInside<SMOOTH>(s.v, source.maxY) && readsInside<SMOOTH>(lastV, source.maxY))
        fillPixels<SMOOTH, BLEND, SWAP, TINT, false>(out, count, source, s);
    else
        fillPixels<SMOOTH, BLEND, SWAP, TINT, true>(out, count, source, s);
}

using SpanFiller = void (*)(std::uint32_t*, int, Source, Span);

template <bool SMOOTH, TriangleRaster::Blend BLEND, bool SWAP>
SpanFiller fillerFor(Tint tint) {
    switch (tint) {
        case Tint::PLAIN:
            return fillSpan<SMOOTH, BLEND, SWAP, Tint::PLAIN>;
        case Tint::FLAT:
            return fillSpan<SMOOTH, BLEND, SWAP, Tint::FLAT>;
        default:
            return fillSpan<SMOOTH, BLEND, SWAP, Tint::VARYING>;
    }
}

template <bool SMOOTH, TriangleRaster::Blend BLEND>
SpanFiller fillerFor(bool swap, Tint tint) {
    return swap ? fillerFor<SMOOTH, BLEND, true>(tint) : fillerFor<SMOOTH, BLEND, false>(tint);
}

SpanFiller fillerFor(bool smoothing, TriangleRaster::Blend blend, bool swap, Tint tint) {
    using B = TriangleRaster::Blend;
    if (smoothing)
        return blend == B::ADD ? fillerFor<true, B::ADD>(swap, tint) : fillerFor<true, B::NORMAL>(swap, tint);
    return blend == B::ADD ? fillerFor<false, B::ADD>(swap, tint) : fillerFor<false, B::NORMAL>(swap, tint);
}

Tint tintOf(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    const auto same = [](const RasterVertex& p, const RasterVertex& q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    };
    if (!same(a, b) || !same(a, c)) return Tint::VARYING;
    return a.r == 1 && a.g == 1 && a.b == 1 && a.a >= 1 ? Tint::PLAIN : Tint::FLAT;
}

// The side of an edge a triangle's inside lies on: a*x + b*y + c >= 0. The coefficients come
// from the edge's corners in one fixed order whichever triangle asks, then change sign, so the
// two triangles of a shared edge test it with exactly opposite numbers.
struct Edge {
    double a, b, c;
    double at0 = 0, perRow = 0;  // where a sloped edge crosses a row: at0 + perRow * y

    Edge(double ea, double eb, double ec) : a(ea), b(eb), c(ec) {
        if (a != 0) at0 = -c / a, perRow = -b / a;
    }
};

Edge edgeOf(double xi, double yi, double xj, double yj, double inside) {
    const bool swapped = yj < yi || (yj == yi && xj < xi);
    if (swapped) {
        std::swap(xi, xj);
        std::swap(yi, yj);
        inside = -inside;
    }
    return Edge(-(yj - yi) * inside, (xj - xi) * inside, ((yj - yi) * xi - (xj - xi) * yi) * inside);
}

// One attribute's value at a point of the triangle, and its change a pixel along x and y.
struct Plane {
    double at0, dx, dy;
    double at(double x, double y, double x0, double y0) const { return at0 + dx * (x - x0) + dy * (y - y0); }
};

Plane planeOf(double q0, double q1, double q2, double ex1, double ey1, double ex2, double ey2, double area) {
    return {q0, ((q1 - q0) * ey2 - (q2 - q0) * ey1) / area, ((q2 - q0) * ex1 - (q1 - q0) * ex2) / area};
}

bool finite(const RasterVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
           std::isfinite(v.r) && std::isfinite(v.g) && std::isfinite(v.b) && std::isfinite(v.a);
}

// Rounded to the nearest; the values are clamped well inside the range first.
std::int64_t rounded(double x) {
    return std::int64_t(x < 0 ? x - 0.5 : x + 0.5);
}

std::int64_t fixedTexels(double texels) {
    return rounded(std::clamp(texels, -kFarTexels, kFarTexels) * kFixed);
}

std::int64_t fixedColour(double multiplier, double low) {
    return rounded(std::clamp(multiplier, low, kBrightest) * 256.0 * kFixed);
}

void fillTriangle(const PixelImage& target, const Source& source, bool smoothing, TriangleRaster::Blend blend,
                  bool swap, const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2,
                  const TriangleRaster::Box& clip) {
    if (!finite(p0) || !finite(p1) || !finite(p2)) return;
    const double x0 = p0.x, y0 = p0.y;
    const double ex1 = double(p1.x) - x0, ey1 = double(p1.y) - y0;
    const double ex2 = double(p2.x) - x0, ey2 = double(p2.y) - y0;
    const double area = ex1 * ey2 - ex2 * ey1;
    if (!(std::abs(area) > 1e-9)) return;
    const double inside = area > 0 ? 1 : -1;
    const Edge edges[3] = {edgeOf(p0.x, p0.y, p1.x, p1.y, inside), edgeOf(p1.x, p1.y, p2.x, p2.y, inside),
                           edgeOf(p2.x, p2.y, p0.x, p0.y, inside)};
    const auto plane = [&](float q0, float q1, float q2) {
        return planeOf(q0, q1, q2, ex1, ey1, ex2, ey2, area);
    };
    const Plane u = plane(p0.u, p1.u, p2.u), v = plane(p0.v, p1.v, p2.v);
    const Plane r = plane(p0.r, p1.r, p2.r), g = plane(p0.g, p1.g, p2.g), b = plane(p0.b, p1.b, p2.b);
    const Plane a = plane(p0.a, p1.a, p2.a);
    // Sampling between texels shows only where a texel spreads over more than a pixel; a picture
    // drawn at its size or smaller takes the nearest texel (as the software renderer always did),
    // at a third of the cost.
    const bool magnified = std::hypot(u.dx, v.dx) < kMagnified || std::hypot(u.dy, v.dy) < kMagnified;

    const double top = std::min({y0, double(p1.y), double(p2.y)});
    const double bottom = std::max({y0, double(p1.y), double(p2.y)});
    const int firstRow = int(std::max(double(clip.top), std::floor(top)));
    const int endRow = int(std::min(double(clip.bottom), std::ceil(bottom)));
    const Tint tint = tintOf(p0, p1, p2);
    const SpanFiller fill = fillerFor(smoothing && magnified, blend, swap, tint);
    Span steps{};
    steps.du = fixedTexels(u.dx);
    steps.dv = fixedTexels(v.dx);
    if (tint == Tint::VARYING) {
        steps.dr = fixedColour(r.dx, -kBrightest);
        steps.dg = fixedColour(g.dx, -kBrightest);
        steps.db = fixedColour(b.dx, -kBrightest);
        steps.da = fixedColour(a.dx, -kBrightest);
    }
    for (int row = firstRow; row < endRow; ++row) {
        const double cy = row + 0.5;
        // The pixel centres of the row inside all three edges: from `lo` (in) to `hi` (out).
        double lo = clip.left, hi = clip.right;
        bool empty = false;
        for (const Edge& e : edges) {
            if (e.a > 0) {
                lo = std::max(lo, e.at0 + e.perRow * cy);
            } else if (e.a < 0) {
                hi = std::min(hi, e.at0 + e.perRow * cy);
            } else {
                // A level edge: only its lower side's row centres on it belong.
                const double at = e.b * cy + e.c;
                empty = empty || at < 0 || (at == 0 && e.b <= 0);
            }
        }
        if (empty) continue;
        const double first = std::max(double(clip.left), std::ceil(lo - 0.5));
        const double end = std::min(double(clip.right), std::ceil(hi - 0.5));
        if (!(end > first)) continue;
        const int px = int(first), count = int(end - first);
        const double cx = px + 0.5;
        Span s = steps;
        s.u = fixedTexels(u.at(cx, cy, x0, y0));
        s.v = fixedTexels(v.at(cx, cy, x0, y0));
        if (tint != Tint::PLAIN) {
            s.r = fixedColour(r.at(cx, cy, x0, y0), 0);
            s.g = fixedColour(g.at(cx, cy, x0, y0), 0);
            s.b = fixedColour(b.at(cx, cy, x0, y0), 0);
            s.a = fixedColour(std::min(1.0, a.at(cx, cy, x0, y0)), 0);
        }
        fill(target.pixels + std::ptrdiff_t(row) * target.stride + px, count, source, s);
    }
}

}  // namespace

bool TriangleRaster::fills(const PixelLayout& target, const PixelLayout& source) {
    const PixelLayout argb{16, 8, 0, 24}, abgr{0, 8, 16, 24};
    const auto same = [](const PixelLayout& x, const PixelLayout& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    return same(target, argb) && (same(source, argb) || same(source, abgr));
}

void TriangleRaster::draw(const PixelImage& target, const PixelImage& source, const RasterVertex* vertices,
                          int vertexCount, const int* indices, int indexCount, Blend blend, bool smoothing,
                          Box clip) {
    if (!target.pixels || !source.pixels || source.width <= 0 || source.height <= 0 || !vertices) return;
    if (!fills(target.layout, source.layout)) return;
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    clip.right = std::min(clip.right, target.width);
    clip.bottom = std::min(clip.bottom, target.height);
    if (clip.right <= clip.left || clip.bottom <= clip.top) return;
    const Source from{source.pixels, source.stride, source.width - 1, source.height - 1};
    const bool swap = source.layout.r != target.layout.r;
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
        if (std::min({i0, i1, i2}) < 0 || std::max({i0, i1, i2}) >= vertexCount) continue;
        fillTriangle(target, from, smoothing, blend, swap, vertices[i0], vertices[i1], vertices[i2], clip);
    }
}

}  // namespace platform
