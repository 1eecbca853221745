#pragma once

#include <string_view>

#include "platform/filters/PixelFilter.hpp"

namespace platform {

struct TweenAccessor;

/// Softens an object: `quality` box blurs spreading about blurX by blurY stage units.
/// Tweenable as "blurX", "blurY" and "blur" (both).
class BlurFilter : public PixelFilter {
  public:
    explicit BlurFilter(double blurX = 4, double blurY = 4, int quality = 2)
        : mBlurX(blurX), mBlurY(blurY), mQuality(quality < 1 ? 1 : quality) {}

    double blurX() const { return mBlurX; }
    double blurY() const { return mBlurY; }
    void setBlurX(double v) { mBlurX = v < 0 ? 0 : v; }
    void setBlurY(double v) { mBlurY = v < 0 ? 0 : v; }
    int quality() const { return mQuality; }

  protected:
    int padding(double pixelsPerUnit) const override;
    void process(FilterImage& image, double pixelsPerUnit) override;

  private:
    double mBlurX, mBlurY;
    int mQuality;
};

bool resolveTweenProperty(BlurFilter* filter, std::string_view name, TweenAccessor& out);

}  // namespace platform
