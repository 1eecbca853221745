#pragma once

#include <cstdint>
#include <string_view>

#include "platform/filters/PixelFilter.hpp"

namespace platform {

struct TweenAccessor;

/// A blurred, coloured copy of an object's shape drawn under it, `distance` stage units away
/// toward `angle` (degrees, clockwise from the right on screen; 45 is down-right). With
/// distance 0 it is a dark halo that keeps text readable. Tweenable as "distance", "angle",
/// "alpha", "strength", "blurX", "blurY" and "color".
class DropShadowFilter : public PixelFilter {
  public:
    explicit DropShadowFilter(double distance = 4, double angle = 45, std::uint32_t color = 0x000000,
                              double alpha = 1, double blurX = 4, double blurY = 4, double strength = 1,
                              int quality = 2)
        : mDistance(distance),
          mAngle(angle),
          mColor(color & 0xFFFFFF),
          mAlpha(alpha),
          mBlurX(blurX),
          mBlurY(blurY),
          mStrength(strength),
          mQuality(quality < 1 ? 1 : quality) {}

    double distance() const { return mDistance; }
    void setDistance(double d) { mDistance = d; }
    double angle() const { return mAngle; }
    void setAngle(double a) { mAngle = a; }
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

  protected:
    int padding(double pixelsPerUnit) const override;
    void process(FilterImage& image, double pixelsPerUnit) override;

  private:
    void offset(double pixelsPerUnit, int& dx, int& dy) const;

    double mDistance, mAngle;
    std::uint32_t mColor;
    double mAlpha, mBlurX, mBlurY, mStrength;
    int mQuality;
};

bool resolveTweenProperty(DropShadowFilter* filter, std::string_view name, TweenAccessor& out);

}  // namespace platform
