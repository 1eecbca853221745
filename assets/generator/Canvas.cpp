/*
 * Rasterises anti-aliased shapes into a float RGBA buffer and converts the result to bytes. Apart
 * from polygons, shapes go one way: clip finds the pixel box, fillShape walks it and asks a
 * coverage function at each pixel centre, and blend composites the paint there. For hard-edged
 * shapes the coverage comes from a distance to the outline, so an edge fades over about one pixel.
 * Colours enter and leave with straight alpha but the buffer is premultiplied, so code that
 * touches it directly must keep it so.
 */
#include "assets/generator/Canvas.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from a point to a rounded rectangle centred at the origin.
float roundRectDistance(float px, float py, float halfW, float halfH, float radius) {
    // qx and qy measure how far the point lies beyond the box of corner centres. Outside that box
    // the rounded corner decides, inside it the nearer side does. With half sizes 10 and 5 and
    // radius 2, the centre gives qx = -8 and qy = -3, so the distance is -3 - 2 = -5.
    float qx = std::fabs(px) - (halfW - radius);
    float qy = std::fabs(py) - (halfH - radius);
    float ox = std::max(qx, 0.0f);
    float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Close approximation of the signed distance to an ellipse centred at the origin.
float ellipseDistance(float px, float py, float rx, float ry) {
    // k0 is 1 on the outline, and dividing by k1 turns the excess into a length. For radii 10 and
    // 5 and the point (12, 0), k0 = 1.2 and k1 = 0.12, giving 1.2 * 0.2 / 0.12 = 2.
    float k0 = std::sqrt((px / rx) * (px / rx) + (py / ry) * (py / ry));
    float k1 = std::sqrt((px / (rx * rx)) * (px / (rx * rx)) + (py / (ry * ry)) * (py / (ry * ry)));
    // At the centre both terms are zero, so the division is replaced by the distance to the
    // nearest edge.
    if (k1 <= 0.0f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
}

float segmentDistance(float px, float py, PointF a, PointF b) {
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    // Clamping the projection to the ends is what rounds the caps of a line; a segment of zero
    // length counts as the point a.
    float t = len2 > 0 ? clamp01(((px - a.x) * dx + (py - a.y) * dy) / len2) : 0.0f;
    float ex = px - (a.x + t * dx);
    float ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Color Paint::at(float y) const {
    // An empty range would divide by zero, so it gives the top colour, as does a reversed one.
    if (y1 <= y0) return top;
    return top.mix(bottom, clamp01((y - y0) / (y1 - y0)));
}

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared before it.
Canvas::Canvas(int width, int height)
    : mWidth(std::max(width, 0)),
      mHeight(std::max(height, 0)),
      mPixels(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4, 0.0f) {}

void Canvas::blend(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return;
    float a = clamp01(c.a * coverage);
    if (a <= 0.0f) return;
    float* p = &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    float keep = 1.0f - a;
    // The new colour is premultiplied here, while the stored one already is. Red at half coverage
    // over opaque blue gives (0.5, 0, 0.5, 1).
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

Color Canvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return {0, 0, 0, 0};
    const float* p =
        &mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4];
    // A pixel without alpha has no colour to recover, and undoing the premultiplication would
    // divide by zero.
    if (p[3] <= 0.0f) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// The margin of one pixel leaves room for the faded edge: a span of 2.3 to 5.6 gives columns 1 to
// 6. A shape wholly off the canvas can give a negative size, which the loops treat as nothing to
// do.
IntRect Canvas::clip(float x0, float y0, float x1, float y1) const {
    int l = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int t = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int r = std::min(mWidth, static_cast<int>(std::ceil(x1)) + 1);
    int b = std::min(mHeight, static_cast<int>(std::ceil(y1)) + 1);
    return {l, t, r - l, b - t};
}

template <typename Coverage>
void Canvas::fillShape(IntRect box, const Paint& paint, Coverage coverage) {
    for (int y = box.y; y < box.y + box.h; ++y) {
        // Paint varies only with y, so one colour serves the whole row.
        Color c = paint.at(static_cast<float>(y) + 0.5f);
        for (int x = box.x; x < box.x + box.w; ++x) {
            float cov = coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (cov > 0.0f) blend(x, y, c, cov);
        }
    }
}

void Canvas::fillRect(const RectF& r, const Paint& paint) {
    fillRoundRect(r, 0.0f, paint);
}

void Canvas::fillRoundRect(const RectF& r, float radius, const Paint& paint) {
    if (r.w <= 0 || r.h <= 0) return;
    float halfW = r.w * 0.5f;
    float halfH = r.h * 0.5f;
    float rad = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    float cx = r.x + halfW;
    float cy = r.y + halfH;
    fillShape(clip(r.x, r.y, r.x + r.w, r.y + r.h), paint, [&](float px, float py) {
        // A pixel centre on the edge gets half coverage, half a pixel inside gets 1 and half a
        // pixel outside gets 0.
        return clamp01(0.5f - roundRectDistance(px - cx, py - cy, halfW, halfH, rad));
    });
}

void Canvas::strokeRoundRect(const RectF& r, float radius, float lineWidth, const Color& c) {
    if (r.w <= 0 || r.h <= 0 || lineWidth <= 0) return;
    float halfW = r.w * 0.5f;
    float halfH = r.h * 0.5f;
    float rad = std::clamp(radius, 0.0f, std::min(halfW, halfH));
    float cx = r.x + halfW;
    float cy = r.y + halfH;
    fillShape(clip(r.x, r.y, r.x + r.w, r.y + r.h), Paint::solid(c), [&](float px, float py) {
        float d = roundRectDistance(px - cx, py - cy, halfW, halfH, rad);
        // The stroke lies inside the outline, which is why the box needs no widening. At line
        // width 3, d = -1.5 gives 1, d = -3 gives 0.5 and d = -3.5 gives 0.
        return clamp01(0.5f - d) * clamp01(0.5f + d + lineWidth);
    });
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, const Paint& paint) {
    if (rx <= 0 || ry <= 0) return;
    fillShape(clip(cx - rx, cy - ry, cx + rx, cy + ry), paint,
              [&](float px, float py) { return clamp01(0.5f - ellipseDistance(px - cx, py - cy, rx, ry)); });
}

void Canvas::strokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, const Color& c) {
    if (rx <= 0 || ry <= 0 || lineWidth <= 0) return;
    fillShape(clip(cx - rx, cy - ry, cx + rx, cy + ry), Paint::solid(c), [&](float px, float py) {
        float d = ellipseDistance(px - cx, py - cy, rx, ry);
        return clamp01(0.5f - d) * clamp01(0.5f + d + lineWidth);
    });
}

void Canvas::fillPolygon(const std::vector<PointF>& points, const Paint& paint) {
    if (points.size() < 3) return;
    float y0 = points[0].y, y1 = points[0].y, x0 = points[0].x, x1 = points[0].x;
    for (const PointF& p : points) {
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
    }
    IntRect box = clip(x0, y0, x1, y1);
    // Must come before the row buffer is sized: a negative width would turn into a huge size_t.
    if (box.empty()) return;
    // Four sample rows and four sample columns per pixel; each sample row finds its edge
    // crossings once and fills the spans between them, even-odd.
    std::vector<float> coverage(static_cast<size_t>(box.w));
    std::vector<float> crossings;
    for (int y = box.y; y < box.y + box.h; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int sy = 0; sy < 4; ++sy) {
            float qy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) * 0.25f;
            crossings.clear();
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const PointF& a = points[i];
                const PointF& b = points[j];
                // Testing both ends with the same comparison skips level edges, so the division is
                // never by zero, and yields an even number of crossings to pair up.
                if ((a.y > qy) != (b.y > qy))
                    crossings.push_back(a.x + (qy - a.y) * (b.x - a.x) / (b.y - a.y));
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
                float from = crossings[k], to = crossings[k + 1];
                int first = std::max(box.x, static_cast<int>(std::floor(from)));
                int last = std::min(box.x + box.w - 1, static_cast<int>(std::floor(to)));
                for (int x = first; x <= last; ++x) {
                    int inside = 0;
                    for (int sx = 0; sx < 4; ++sx) {
                        float qx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) * 0.25f;
                        if (qx >= from && qx < to) ++inside;
                    }
                    // Each sample row adds up to 4 of 16 parts. A span from 2.3 to 4.6 covers
                    // three samples of pixel 2, four of pixel 3 and two of pixel 4.
                    coverage[static_cast<size_t>(x - box.x)] += static_cast<float>(inside) / 16.0f;
                }
            }
        }
        Color c = paint.at(static_cast<float>(y) + 0.5f);
        for (int x = box.x; x < box.x + box.w; ++x) {
            float cov = coverage[static_cast<size_t>(x - box.x)];
            if (cov > 0.0f) blend(x, y, c, std::min(cov, 1.0f));
        }
    }
}

void Canvas::line(PointF a, PointF b, float lineWidth, const Color& c) {
    float half = lineWidth * 0.5f;
    fillShape(clip(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
                   std::max(a.y, b.y) + half),
              Paint::solid(c),
              [&](float px, float py) { return clamp01(half + 0.5f - segmentDistance(px, py, a, b)); });
}

void Canvas::softDot(float cx, float cy, float radius, const Color& c) {
    if (radius <= 0) return;
    fillShape(clip(cx - radius, cy - radius, cx + radius, cy + radius), Paint::solid(c),
              [&](float px, float py) {
                  float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) / radius;
                  float v = clamp01(1.0f - d);
                  // Squaring the linear fall-off gives a bright core with a soft rim: at half the
                  // radius the coverage is 0.25.
                  return v * v;
              });
}

void Canvas::draw(const Canvas& src, int x, int y, float alpha) {
    for (int sy = 0; sy < src.mHeight; ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= mHeight) continue;
        for (int sx = 0; sx < src.mWidth; ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= mWidth) continue;
            const float* s = &src.mPixels[(static_cast<size_t>(sy) * static_cast<size_t>(src.mWidth) +
                                           static_cast<size_t>(sx)) *
                                          4];
            // Source pixels are already premultiplied, so alpha scales all four channels here
            // instead of the pixel going through blend.
            float a = s[3] * alpha;
            if (a <= 0.0f) continue;
            float* d =
                &mPixels[(static_cast<size_t>(ty) * static_cast<size_t>(mWidth) + static_cast<size_t>(tx)) *
                         4];
            float keep = 1.0f - a;
            d[0] = s[0] * alpha + d[0] * keep;
            d[1] = s[1] * alpha + d[1] * keep;
            d[2] = s[2] * alpha + d[2] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

IntRect Canvas::opaqueBounds() const {
    // The starting values are inverted so that the first inked pixel sets all four sides; r stays
    // -1 if there is none.
    int l = mWidth, t = mHeight, r = -1, b = -1;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            // Below half a byte the pixel writes out as fully transparent.
            if (mPixels[(static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4 +
                        3] < 0.5f / 255.0f)
                continue;
            l = std::min(l, x);
            r = std::max(r, x);
            t = std::min(t, y);
            b = std::max(b, y);
        }
    }
    if (r < 0) return {0, 0, 0, 0};
    return {l, t, r - l + 1, b - t + 1};
}

Canvas Canvas::crop(const IntRect& r) const {
    Canvas out(r.w, r.h);
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            int sx = r.x + x;
            int sy = r.y + y;
            // Parts of the rectangle outside this canvas stay transparent.
            if (sx < 0 || sy < 0 || sx >= mWidth || sy >= mHeight) continue;
            const float* s =
                &mPixels[(static_cast<size_t>(sy) * static_cast<size_t>(mWidth) + static_cast<size_t>(sx)) *
                         4];
            float* d =
                &out.mPixels[(static_cast<size_t>(y) * static_cast<size_t>(r.w) + static_cast<size_t>(x)) *
                             4];
            std::copy(s, s + 4, d);
        }
    }
    return out;
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> out(static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4, 0);
    for (size_t i = 0; i < out.size(); i += 4) {
        float a = clamp01(mPixels[i + 3]);
        auto alphaByte = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        // Leaves all four bytes 0 and keeps the division below away from a zero alpha.
        if (alphaByte == 0) continue;
        for (size_t k = 0; k < 3; ++k) {
            // Alpha 0.5 with premultiplied red 0.25 gives an alpha byte of 128 and red 0.25 / 0.5
            // = 0.5, again 128.
            out[i + k] = static_cast<std::uint8_t>(std::lround(clamp01(mPixels[i + k] / a) * 255.0f));
        }
        out[i + 3] = alphaByte;
    }
    return out;
}

}  // namespace assetgen
