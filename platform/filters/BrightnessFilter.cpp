/*
 * Keeps one brightness number and rebuilds the inherited colour matrix from it on each change, so
 * that a tween can move it.
 */
#include "platform/filters/BrightnessFilter.hpp"

#include "platform/animation/TweenAccessor.hpp"

namespace platform {

void BrightnessFilter::setBrightness(double value) {
    mBrightness = value;
    // Adjustments pile up in the matrix, so without the reset two calls with 0.5 would add 255
    // instead of 127.5. It also drops an earlier tint.
    reset();
    if (value != 0) adjustBrightness(value);
}

bool resolveTweenProperty(BrightnessFilter* filter, std::string_view name, TweenAccessor& out) {
    if (name != "brightness") return false;
    out.object = filter;
    out.get = [](void* f) { return static_cast<BrightnessFilter*>(f)->brightness(); };
    out.set = [](void* f, double v) { static_cast<BrightnessFilter*>(f)->setBrightness(v); };
    out.color = false;
    return true;
}

}  // namespace platform
