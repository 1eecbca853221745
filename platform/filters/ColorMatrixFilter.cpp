/*
 * Recolours pixels through one 4 x 5 matrix. Adjustments are folded into that matrix in call
 * order, so process() does a single multiplication per pixel however many were made.
 */
#include "platform/filters/ColorMatrixFilter.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void ColorMatrixFilter::concat(const Matrix20& o) {
    // Both as 5 x 5 matrices with a last row (0 0 0 0 1): result = other x current.
    Matrix20 r{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
            double v = 0;
            for (int k = 0; k < 4; ++k) v += o[size_t(row * 5 + k)] * mMatrix[size_t(k * 5 + col)];
            // The implied last row passes on the other matrix's own offset: a current offset of
            // 100 followed by a row that scales by 0.5 and adds 10 gives 0.5 * 100 + 10 = 60.
            if (col == 4) v += o[size_t(row * 5 + 4)];
            r[size_t(row * 5 + col)] = v;
        }
    }
    mMatrix = r;
}

void ColorMatrixFilter::adjustBrightness(double value) {
    double offset = value * 255;
    concat({1, 0, 0, 0, offset, 0, 1, 0, 0, offset, 0, 0, 1, 0, offset, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::tint(std::uint32_t color, double amount) {
    double k = std::clamp(amount, 0.0, 1.0), keep = 1 - k;
    double r = double((color >> 16) & 0xFF), g = double((color >> 8) & 0xFF), b = double(color & 0xFF);
    // A channel of 200 tinted toward 100 by 0.25 becomes 0.75 * 200 + 25 = 175.
    concat({keep, 0, 0, 0, r * k, 0, keep, 0, 0, g * k, 0, 0, keep, 0, b * k, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::process(FilterImage& image, double) {
    if (mMatrix == IDENTITY) return;
    // An offset added to premultiplied colour could push faint pixels above their alpha, so the
    // matrix works on straight colour.
    image.unpremultiply();
    const Matrix20& m = mMatrix;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        std::uint8_t* p = &image.rgba[i];
        // With an alpha row of 0 0 0 1 0 a clear pixel stays clear, so its colour need not be
        // computed.
        if (p[3] == 0 && m[18] == 1 && m[19] == 0 && m[15] == 0 && m[16] == 0 && m[17] == 0) continue;
        // Copied first, since each row needs the four old values while p is being overwritten.
        double in[4] = {double(p[0]), double(p[1]), double(p[2]), double(p[3])};
        for (int c = 0; c < 4; ++c) {
            const double* row = &m[size_t(c * 5)];
            double v = row[0] * in[0] + row[1] * in[1] + row[2] * in[2] + row[3] * in[3] + row[4];
            p[c] = std::uint8_t(std::clamp(std::lround(v), 0L, 255L));
        }
    }
}

}  // namespace platform
