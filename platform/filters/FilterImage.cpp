/*
 * Holds the pixel work that the filters share: converting between alpha forms, blurring, and
 * laying a coloured shape under a picture. The premultiplied flag records the current form, which
 * makes repeated conversions harmless, and code that replaces the pixels must set it again. For a
 * glow or shadow the path is plane(), boxBlurPlane(), then underlay(). Both blurs go through
 * blurLine(), which sees any row or column as evenly spaced bytes.
 */
#include "platform/filters/FilterImage.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void FilterImage::unpremultiply() {
    if (!premultiplied) return;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        std::uint8_t* p = &rgba[i];
        // The largest channel serves as alpha. Added light of (200, 100, 0) with alpha 0 gets
        // alpha 200 and becomes (255, 128, 0), which multiplies back to the same light.
        int a = std::max({int(p[3]), int(p[0]), int(p[1]), int(p[2])});
        // A wholly zero pixel has nothing to convert and would divide by zero below.
        if (a == 0) continue;
        if (a < 255)
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(std::min(255, (p[c] * 255 + a / 2) / a));
        p[3] = std::uint8_t(a);
    }
    premultiplied = false;
}

void FilterImage::premultiply() {
    if (premultiplied) return;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        std::uint8_t* p = &rgba[i];
        int a = p[3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 0 clears
        // the colour.
        for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * a + 127) / 255);
    }
    premultiplied = true;
}

std::vector<std::uint8_t> FilterImage::plane(int channel) const {
    std::vector<std::uint8_t> out(size_t(width) * size_t(height));
    // Relies on rgba holding four bytes for each of the width x height pixels.
    for (size_t i = 0; i < out.size(); ++i) out[i] = rgba[i * 4 + size_t(channel)];
    return out;
}

void FilterImage::underlay(const std::vector<std::uint8_t>& coverage, int dx, int dy, std::uint32_t color,
                           double alpha, double strength) {
    // The sums below add colours already scaled by their alpha, so the picture must be in that
    // form first.
    premultiply();
    const int cr = int((color >> 16) & 0xFF), cg = int((color >> 8) & 0xFF), cb = int(color & 0xFF);
    // Coverage to glow alpha, as a table: strength and alpha applied once per value.
    int table[256];
    // Strength is clamped before alpha applies, so alpha caps the result. With strength 2 and
    // alpha 0.5, coverage 100 gives 100, while 200 is clamped to 255 and gives 128.
    for (int v = 0; v < 256; ++v)
        table[v] = int(std::lround(std::clamp(v * strength, 0.0, 255.0) * std::clamp(alpha, 0.0, 1.0)));
    for (int y = 0; y < height; ++y) {
        int sy = y - dy;
        for (int x = 0; x < width; ++x) {
            // Looks backward from the target pixel, so a positive dx moves the copy right. Places
            // shifted in from outside the plane have no coverage.
            int sx = x - dx;
            if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
            int ga = table[coverage[size_t(sy) * size_t(width) + size_t(sx)]];
            if (ga == 0) continue;
            std::uint8_t* p = at(x, y);
            // Only the part the picture leaves open is filled. At picture alpha 55, keep is 200,
            // and a glow alpha of 100 adds 100 * 200 / 255 = 78, giving 133. Opaque pixels do not
            // change.
            int keep = 255 - p[3];
            p[0] = std::uint8_t(p[0] + (cr * ga / 255) * keep / 255);
            p[1] = std::uint8_t(p[1] + (cg * ga / 255) * keep / 255);
            p[2] = std::uint8_t(p[2] + (cb * ga / 255) * keep / 255);
            p[3] = std::uint8_t(p[3] + ga * keep / 255);
        }
    }
}

namespace {

// One box pass along a line of `count` values `stride` apart, through a scratch line.
void blurLine(std::uint8_t* data, int count, int stride, int radius, std::vector<int>& line) {
    // The old values are kept aside because data is overwritten while the running sum still needs
    // them.
    line.resize(size_t(count));
    for (int i = 0; i < count; ++i) line[size_t(i)] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // The sum starts with the right half of the first window; positions before the line count as
    // zero.
    for (int i = 0; i <= radius && i < count; ++i) sum += line[size_t(i)];
    for (int i = 0; i < count; ++i) {
        // Divides by the full window even near the ends, so edges fade out. With radius 1, the
        // values 90 0 0 become 30 30 0.
        data[i * stride] = std::uint8_t((sum + window / 2) / window);
        // Sliding the window costs one addition and one subtraction, whatever the radius.
        int enter = i + radius + 1, leave = i - radius;
        if (enter < count) sum += line[size_t(enter)];
        if (leave >= 0) sum -= line[size_t(leave)];
    }
}

}  // namespace

void boxBlurPlane(std::vector<std::uint8_t>& plane, int width, int height, int radiusX, int radiusY,
                  int passes) {
    std::vector<int> line;
    // Rows and then columns make up one two-dimensional box; repeating it brings the result closer
    // to a smooth Gaussian falloff. A radius of 0 leaves that axis alone.
    for (int pass = 0; pass < passes; ++pass) {
        if (radiusX > 0)
            for (int y = 0; y < height; ++y)
                blurLine(&plane[size_t(y) * size_t(width)], width, 1, radiusX, line);
        if (radiusY > 0)
            for (int x = 0; x < width; ++x) blurLine(&plane[size_t(x)], height, width, radiusY, line);
    }
}

void FilterImage::boxBlur(int radiusX, int radiusY, int passes, unsigned mask) {
    if ((radiusX <= 0 && radiusY <= 0) || passes <= 0) return;
    std::vector<int> line;
    for (int c = 0; c < 4; ++c) {
        if (!(mask & (1u << c))) continue;
        // Channels are interleaved, so each starts at its own byte, with neighbours 4 bytes apart
        // along a row and width * 4 down a column.
        std::uint8_t* base = rgba.data() + c;
        for (int pass = 0; pass < passes; ++pass) {
            if (radiusX > 0)
                for (int y = 0; y < height; ++y)
                    blurLine(base + size_t(y) * size_t(width) * 4, width, 4, radiusX, line);
            if (radiusY > 0)
                for (int x = 0; x < width; ++x)
                    blurLine(base + size_t(x) * 4, height, width * 4, radiusY, line);
        }
    }
}

}  // namespace platform
