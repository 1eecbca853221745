#pragma once

#include <cstdint>
#include <vector>

#include "assets/generator/Color.hpp"

namespace assetgen {

struct PointF {
    float x = 0;
    float y = 0;
};

struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

struct IntRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

/// What a shape is filled with: one colour, or a vertical gradient between two canvas rows.
struct Paint {
    Color top;
    Color bottom;
    float y0 = 0;
    float y1 = 1;

    static Paint solid(const Color& c) { return {c, c, 0, 1}; }
    static Paint vertical(const Color& top, const Color& bottom, float y0, float y1) {
        return {top, bottom, y0, y1};
    }
    Color at(float y) const;
};

/// An RGBA picture with anti-aliased shape drawing. Pixels are kept premultiplied in floats so
/// that stacking many translucent shapes stays exact; every operation is deterministic.
class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    /// Source-over of a straight colour at one pixel, its alpha scaled by coverage.
    void blend(int x, int y, const Color& c, float coverage);
    /// The pixel as a straight colour.
    Color pixel(int x, int y) const;

    void fillRect(const RectF& r, const Paint& paint);
    void fillRoundRect(const RectF& r, float radius, const Paint& paint);
    void strokeRoundRect(const RectF& r, float radius, float lineWidth, const Color& c);
    void fillEllipse(float cx, float cy, float rx, float ry, const Paint& paint);
    void strokeEllipse(float cx, float cy, float rx, float ry, float lineWidth, const Color& c);
    /// Even-odd fill, sampled four by four per pixel.
    void fillPolygon(const std::vector<PointF>& points, const Paint& paint);
    /// A thick line with round ends.
    void line(PointF a, PointF b, float lineWidth, const Color& c);
    /// A soft round spot whose alpha falls to zero at the radius, the usual particle picture.
    void softDot(float cx, float cy, float radius, const Color& c);
    /// Composites another canvas with its top-left corner at (x, y).
    void draw(const Canvas& src, int x, int y, float alpha = 1.0f);

    /// The smallest rectangle holding every pixel with alpha; empty for a blank canvas.
    IntRect opaqueBounds() const;
    Canvas crop(const IntRect& r) const;
    /// Straight-alpha RGBA bytes, row by row.
    std::vector<std::uint8_t> toRgba8() const;

  private:
    template <typename Coverage>
    void fillShape(IntRect box, const Paint& paint, Coverage coverage);
    IntRect clip(float x0, float y0, float x1, float y1) const;

    int mWidth = 0;
    int mHeight = 0;
    std::vector<float> mPixels;  // premultiplied r, g, b, a
};

}  // namespace assetgen
