/*
 * Builds the properties that need more than a name and a number. Each factory picks the kind and
 * fills in just the fields that kind uses.
 */
#include "platform/animation/TweenProperty.hpp"

namespace platform {

TweenProperty TweenProperty::custom(std::string name, Getter getter, Setter setter, double value) {
    TweenProperty p(Kind::CUSTOM, std::move(name));
    p.mValue = value;
    // Copies of the property share this one read-only pair of functions.
    p.mCustom = std::make_shared<const Custom>(Custom{std::move(getter), std::move(setter)});
    return p;
}

TweenProperty TweenProperty::tint(std::uint32_t color) {
    TweenProperty p(Kind::COLOR, "color");
    // Keeps the low 24 bits: 0xFF336699 is stored as 0x336699, which a double holds exactly.
    p.mValue = double(color & 0xFFFFFF);
    return p;
}

TweenProperty TweenProperty::tint(std::string name, Getter getter, Setter setter, std::uint32_t color) {
    TweenProperty p(Kind::COLOR, std::move(name));
    p.mValue = double(color & 0xFFFFFF);
    // Same kind as the plain tint; `hasCustomAccess` tells the two apart.
    p.mCustom = std::make_shared<const Custom>(Custom{std::move(getter), std::move(setter)});
    return p;
}

TweenProperty TweenProperty::curveThrough(std::vector<Point> points) {
    TweenProperty p(Kind::CURVE, "curve");
    p.mPoints = std::move(points);
    p.mThrough = true;
    return p;
}

TweenProperty TweenProperty::curve(std::vector<Point> controls) {
    TweenProperty p(Kind::CURVE, "curve");
    p.mPoints = std::move(controls);
    p.mThrough = false;
    return p;
}

}  // namespace platform
