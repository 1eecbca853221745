#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom/Point.hpp"

namespace platform {

/// One thing a tween changes, named as the game's design names it:
/// - {"x", 100.0}: a named property of the target (display objects: x, y, alpha, scaleX,
///   scaleY, scale, rotation, width, height, pivotX, pivotY, skewX, skewY; images and quads
///   also "color"; filters and particle systems their own, see their headers);
/// - `custom(name, getter, setter, value)`: any numeric value reached through two functions
///   (a digit display cutting the value to a whole number, a clip rectangle's width, a
///   skeleton's colour channel, which may exceed 1);
/// - `tint(0xRRGGBB)`: the target's colour, tweened channel by channel (the tint plugin);
/// - `curveThrough(points)` / `curve(controls)`: x and y along a curve (the curve plugin).
class TweenProperty {
  public:
    enum class Kind { NAMED, CUSTOM, COLOR, CURVE };
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    TweenProperty(std::string name, double value)
        : mKind(Kind::NAMED), mName(std::move(name)), mValue(value) {}

    static TweenProperty custom(std::string name, Getter getter, Setter setter, double value);
    /// The target's "color" tweened to a colour.
    static TweenProperty tint(std::uint32_t color);
    /// Any colour reached through two functions, tweened channel by channel.
    static TweenProperty tint(std::string name, Getter getter, Setter setter, std::uint32_t color);
    /// From where the target stands, through every point in turn, ending on the last one.
    static TweenProperty curveThrough(std::vector<Point> points);
    /// A Bezier curve from where the target stands: the points are its control points and the
    /// last one is where it ends.
    static TweenProperty curve(std::vector<Point> controls);

    Kind kind() const { return mKind; }
    const std::string& name() const { return mName; }
    double value() const { return mValue; }
    const Getter& getter() const { return mCustom->getter; }
    const Setter& setter() const { return mCustom->setter; }
    bool hasCustomAccess() const { return mCustom != nullptr; }
    const std::vector<Point>& points() const { return mPoints; }
    bool passesThrough() const { return mThrough; }

  private:
    struct Custom {
        Getter getter;
        Setter setter;
    };
    TweenProperty(Kind kind, std::string name) : mKind(kind), mName(std::move(name)) {}

    Kind mKind;
    std::string mName;
    double mValue = 0;
    std::shared_ptr<const Custom> mCustom;
    std::vector<Point> mPoints;
    bool mThrough = false;
};

using TweenProperties = std::vector<TweenProperty>;

}  // namespace platform
