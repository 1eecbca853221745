/*
 * Blurs the offscreen picture of an object in all four channels, each axis with its own radius,
 * and lets a tween drive either amount or both.
 */
#include "platform/filters/BlurFilter.hpp"

#include <algorithm>

#include "platform/animation/TweenAccessor.hpp"

namespace platform {

int BlurFilter::padding(double pixelsPerUnit) const {
    // The wider axis sets the margin on all sides: a blur of 4 by 6 with quality 2 at 1 pixel per
    // unit has radii 2 and 3, so max(4, 6) = 6.
    return std::max(blurReach(mBlurX, pixelsPerUnit, mQuality), blurReach(mBlurY, pixelsPerUnit, mQuality));
}

void BlurFilter::process(FilterImage& image, double pixelsPerUnit) {
    // Runs while the pixels are still premultiplied, so the colour of clear pixels adds nothing to
    // their neighbours.
    image.boxBlur(blurRadius(mBlurX, pixelsPerUnit), blurRadius(mBlurY, pixelsPerUnit), mQuality);
}

bool resolveTweenProperty(BlurFilter* filter, std::string_view name, TweenAccessor& out) {
    out.object = filter;
    out.color = false;
    if (name == "blurX") {
        out.get = [](void* f) { return static_cast<BlurFilter*>(f)->blurX(); };
        out.set = [](void* f, double v) { static_cast<BlurFilter*>(f)->setBlurX(v); };
    } else if (name == "blurY") {
        out.get = [](void* f) { return static_cast<BlurFilter*>(f)->blurY(); };
        out.set = [](void* f, double v) { static_cast<BlurFilter*>(f)->setBlurY(v); };
    } else if (name == "blur") {
        // Reads back blurX alone; the first set makes both amounts equal.
        out.get = [](void* f) { return static_cast<BlurFilter*>(f)->blurX(); };
        out.set = [](void* f, double v) {
            static_cast<BlurFilter*>(f)->setBlurX(v);
            static_cast<BlurFilter*>(f)->setBlurY(v);
        };
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
