#pragma once

#include <string_view>

#include "platform/filters/ColorMatrixFilter.hpp"

namespace platform {

struct TweenAccessor;

/// Washes an object toward white: brightness 0 shows it as it is, 1 all white (the flash of
/// banners and tier marks). Tweenable as "brightness".
class BrightnessFilter : public ColorMatrixFilter {
  public:
    explicit BrightnessFilter(double brightness = 0) { setBrightness(brightness); }

    double brightness() const { return mBrightness; }
    void setBrightness(double value);

  private:
    double mBrightness = 0;
};

bool resolveTweenProperty(BrightnessFilter* filter, std::string_view name, TweenAccessor& out);

}  // namespace platform
