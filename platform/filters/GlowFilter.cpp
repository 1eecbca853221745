/*
 * Surrounds an object with a coloured halo by blurring a copy of its alpha and laying it
 * underneath without a shift. padding() reserves the distance that the blur in process() can
 * spread, so the two must use the same radii and quality.
 */
#include "platform/filters/GlowFilter.hpp"

#include <algorithm>

#include "platform/animation/TweenAccessor.hpp"

namespace platform {

int GlowFilter::padding(double pixelsPerUnit) const {
    // Blurs of 6 with quality 2 at 1 pixel per unit have radius 3 and need 6 pixels on each side.
    return std::max(blurReach(mBlurX, pixelsPerUnit, mQuality), blurReach(mBlurY, pixelsPerUnit, mQuality));
}

void GlowFilter::process(FilterImage& image, double pixelsPerUnit) {
    std::vector<std::uint8_t> coverage = image.plane(3);
    boxBlurPlane(coverage, image.width, image.height, blurRadius(mBlurX, pixelsPerUnit),
                 blurRadius(mBlurY, pixelsPerUnit), mQuality);
    // Strength acts after the blur, which thickens the halo: at strength 2, coverage of 128 or
    // more becomes full before alpha scales it.
    image.underlay(coverage, 0, 0, mColor, mAlpha, mStrength);
}

bool resolveTweenProperty(GlowFilter* filter, std::string_view name, TweenAccessor& out) {
    using G = GlowFilter;
    out.object = filter;
    // Stays false unless the name is "color". Like object, it is written even when the name turns
    // out to be unknown.
    out.color = false;
    if (name == "alpha") {
        out.get = [](void* f) { return static_cast<G*>(f)->alpha(); };
        out.set = [](void* f, double v) { static_cast<G*>(f)->setAlpha(v); };
    } else if (name == "strength") {
        out.get = [](void* f) { return static_cast<G*>(f)->strength(); };
        out.set = [](void* f, double v) { static_cast<G*>(f)->setStrength(v); };
    } else if (name == "blurX") {
        out.get = [](void* f) { return static_cast<G*>(f)->blurX(); };
        out.set = [](void* f, double v) { static_cast<G*>(f)->setBlurX(v); };
    } else if (name == "blurY") {
        out.get = [](void* f) { return static_cast<G*>(f)->blurY(); };
        out.set = [](void* f, double v) { static_cast<G*>(f)->setBlurY(v); };
    } else if (name == "color") {
        out.get = [](void* f) { return double(static_cast<G*>(f)->color()); };
        // Any fraction a tween produces is cut off before setColor() keeps the low 24 bits.
        out.set = [](void* f, double v) { static_cast<G*>(f)->setColor(std::uint32_t(v)); };
        out.color = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace platform
