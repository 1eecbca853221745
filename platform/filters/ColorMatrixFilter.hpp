#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/filters/PixelFilter.hpp"

namespace platform {

struct TweenAccessor;

/// Recolours an object with a 4 x 5 colour matrix in the classic layout: each row gives one
/// output channel (red, green, blue, alpha) from r, g, b, a (0..255) plus an offset (0..255).
class ColorMatrixFilter : public PixelFilter {
  public:
    using Matrix20 = std::array<double, 20>;
    static constexpr Matrix20 IDENTITY{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    explicit ColorMatrixFilter(const Matrix20& matrix = IDENTITY) : mMatrix(matrix) {}

    const Matrix20& matrix() const { return mMatrix; }
    void setMatrix(const Matrix20& matrix) { mMatrix = matrix; }
    void reset() { mMatrix = IDENTITY; }
    /// Applies `other` after the current matrix.
    void concat(const Matrix20& other);
    /// Adds value x 255 to red, green and blue: 1 washes to white, -1 to black.
    void adjustBrightness(double value);
    /// Washes the colours toward `color` by `amount` (0 none, 1 all of it), keeping alpha.
    void tint(std::uint32_t color, double amount = 1);

  protected:
    int padding(double) const override { return 0; }
    void process(FilterImage& image, double pixelsPerUnit) override;

  private:
    Matrix20 mMatrix;
};

}  // namespace platform
