/*
 * Draws a blurred, shifted and coloured copy of an object's alpha beneath the object. offset()
 * turns angle and distance into a whole-pixel shift, which padding() uses to make room and
 * process() uses to place the shadow. Both must use the same shift and blur radii, or the shadow
 * would be cut off at the edge of the pass.
 */
#include "platform/filters/DropShadowFilter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/animation/TweenAccessor.hpp"

namespace platform {

void DropShadowFilter::offset(double pixelsPerUnit, int& dx, int& dy) const {
    double radians = mAngle * std::numbers::pi / 180;
    // Distance 4 at 45 degrees and 1 pixel per unit gives 2.83 on each axis, rounded to 3. Pixel
    // rows grow downward, so a positive sine moves the shadow down.
    dx = int(std::lround(std::cos(radians) * mDistance * pixelsPerUnit));
    dy = int(std::lround(std::sin(radians) * mDistance * pixelsPerUnit));
}

int DropShadowFilter::padding(double pixelsPerUnit) const {
    int dx = 0, dy = 0;
    offset(pixelsPerUnit, dx, dy);
    int reach =
        std::max(blurReach(mBlurX, pixelsPerUnit, mQuality), blurReach(mBlurY, pixelsPerUnit, mQuality));
    // Room is added equally on all sides, so the larger shift counts, whatever its sign. Blurs of
    // 4 with quality 2 reach 4 pixels; with a shift of 3 by 3 the padding is 7.
    return reach + std::max(std::abs(dx), std::abs(dy));
}

void DropShadowFilter::process(FilterImage& image, double pixelsPerUnit) {
    // The blur works on a copy of the alpha channel, which leaves the object itself sharp.
    std::vector<std::uint8_t> coverage = image.plane(3);
    boxBlurPlane(coverage, image.width, image.height, blurRadius(mBlurX, pixelsPerUnit),
                 blurRadius(mBlurY, pixelsPerUnit), mQuality);
    int dx = 0, dy = 0;
    offset(pixelsPerUnit, dx, dy);
    image.underlay(coverage, dx, dy, mColor, mAlpha, mStrength);
}

bool resolveTweenProperty(DropShadowFilter* filter, std::string_view name, TweenAccessor& out) {
    using S = DropShadowFilter;
    out.object = filter;
    // Written before the name is checked, so an unknown name still changes object and color; get
    // and set are then left as they were.
    out.color = false;
    if (name == "distance") {
        out.get = [](void* f) { return static_cast<S*>(f)->distance(); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setDistance(v); };
    } else if (name == "angle") {
        out.get = [](void* f) { return static_cast<S*>(f)->angle(); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setAngle(v); };
    } else if (name == "alpha") {
        out.get = [](void* f) { return static_cast<S*>(f)->alpha(); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setAlpha(v); };
    } else if (name == "strength") {
        out.get = [](void* f) { return static_cast<S*>(f)->strength(); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setStrength(v); };
    } else if (name == "blurX") {
        out.get = [](void* f) { return static_cast<S*>(f)->blurX(); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setBlurX(v); };
    } else if (name == "blurY") {
        out.get = [](void* f) { return static_cast<S*>(f)->blurY(); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setBlurY(v); };
    } else if (name == "color") {
        // A 24-bit colour fits a double exactly, so nothing is lost on the way out; the setter
        // drops any fraction.
        out.get = [](void* f) { return double(static_cast<S*>(f)->color()); };
        out.set = [](void* f, double v) { static_cast<S*>(f)->setColor(std::uint32_t(v)); };
        out.color = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
