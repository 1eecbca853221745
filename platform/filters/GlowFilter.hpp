#pragma once

#include <cstdint>
#include <string_view>

#include "platform/filters/PixelFilter.hpp"

namespace platform {

struct TweenAccessor;

/// A soft coloured halo around an object's shape, drawn under it: the shape's coverage
/// blurred by blurX x blurY stage units, multiplied by `strength` (then clamped) and by
/// `alpha`. Text captions use it as a glowing outline. Tweenable as "alpha", "strength",
/// "blurX", "blurY" and "color".
class GlowFilter : public PixelFilter {
  public:
    explicit GlowFilter(std::uint32_t color = 0xFF0000, double alpha = 1, double blurX = 6, double blurY = 6,
                        double strength = 2, int quality = 2)
        : mColor(color & 0xFFFFFF),
          mAlpha(alpha),
          mBlurX(blurX),
          mBlurY(blurY),
          mStrength(strength),
          mQuality(quality < 1 ? 1 : quality) {}

    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t c) { mColor = c & 0xFFFFFF; }
    double alpha() const { return mAlpha; }
    void setAlpha(double a) { mAlpha = a; }
    double blurX() const { return mBlurX; }
    double blurY() const { return mBlurY; }
    void setBlurX(double v) { mBlurX = v < 0 ? 0 : v; }
    void setBlurY(double v) { mBlurY = v < 0 ? 0 : v; }
    double strength() const { return mStrength; }
    void setStrength(double s) { mStrength = s < 0 ? 0 : s; }
    int quality() const { return mQuality; }

  protected:
    int padding(double pixelsPerUnit) const override;
    void process(FilterImage& image, double pixelsPerUnit) override;

  private:
    std::uint32_t mColor;
    double mAlpha, mBlurX, mBlurY, mStrength;
    int mQuality;
};

bool resolveTweenProperty(GlowFilter* filter, std::string_view name, TweenAccessor& out);

}  // namespace platform
