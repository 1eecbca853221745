#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// An easing curve: maps the share of a tween's time (0..1) to the share of its change.
/// It may leave 0..1 in between (back and elastic overshoot) but starts at 0 and ends at 1.
struct EaseFunction {
    double (*fn)(double t, double a, double b) = nullptr;
    double a = 0;
    double b = 0;

    double operator()(double t) const { return fn ? fn(t, a, b) : t; }
    bool operator==(const EaseFunction&) const = default;
};

namespace ease_detail {
double linear(double t, double, double);
double quadIn(double t, double, double);
double quadOut(double t, double, double);
double quadInOut(double t, double, double);
double cubicIn(double t, double, double);
double cubicOut(double t, double, double);
double cubicInOut(double t, double, double);
double quartIn(double t, double, double);
double quartOut(double t, double, double);
double quartInOut(double t, double, double);
double quintIn(double t, double, double);
double quintOut(double t, double, double);
double quintInOut(double t, double, double);
double sineIn(double t, double, double);
double sineOut(double t, double, double);
double sineInOut(double t, double, double);
double expoIn(double t, double, double);
double expoOut(double t, double, double);
double expoInOut(double t, double, double);
double circIn(double t, double, double);
double circOut(double t, double, double);
double circInOut(double t, double, double);
double backIn(double t, double overshoot, double);
double backOut(double t, double overshoot, double);
double backInOut(double t, double overshoot, double);
double elasticIn(double t, double amplitude, double period);
double elasticOut(double t, double amplitude, double period);
double elasticInOut(double t, double amplitude, double period);
double bounceIn(double t, double, double);
double bounceOut(double t, double, double);
double bounceInOut(double t, double, double);
double slowMo(double t, double linearRatio, double power);
}  // namespace ease_detail

/// The eases by the names the game's design uses. "Strong" is the quintic family.
/// A tween that names no ease uses `Ease::DEFAULT`, the quadratic ease-out.
namespace Ease {
inline constexpr EaseFunction linear{&ease_detail::linear};
inline constexpr EaseFunction quadIn{&ease_detail::quadIn};
inline constexpr EaseFunction quadOut{&ease_detail::quadOut};
inline constexpr EaseFunction quadInOut{&ease_detail::quadInOut};
inline constexpr EaseFunction cubicIn{&ease_detail::cubicIn};
inline constexpr EaseFunction cubicOut{&ease_detail::cubicOut};
inline constexpr EaseFunction cubicInOut{&ease_detail::cubicInOut};
inline constexpr EaseFunction quartIn{&ease_detail::quartIn};
inline constexpr EaseFunction quartOut{&ease_detail::quartOut};
inline constexpr EaseFunction quartInOut{&ease_detail::quartInOut};
inline constexpr EaseFunction quintIn{&ease_detail::quintIn};
inline constexpr EaseFunction quintOut{&ease_detail::quintOut};
inline constexpr EaseFunction quintInOut{&ease_detail::quintInOut};
inline constexpr EaseFunction strongIn = quintIn;
inline constexpr EaseFunction strongOut = quintOut;
inline constexpr EaseFunction strongInOut = quintInOut;
inline constexpr EaseFunction sineIn{&ease_detail::sineIn};
inline constexpr EaseFunction sineOut{&ease_detail::sineOut};
inline constexpr EaseFunction sineInOut{&ease_detail::sineInOut};
inline constexpr EaseFunction expoIn{&ease_detail::expoIn};
inline constexpr EaseFunction expoOut{&ease_detail::expoOut};
inline constexpr EaseFunction expoInOut{&ease_detail::expoInOut};
inline constexpr EaseFunction circIn{&ease_detail::circIn};
inline constexpr EaseFunction circOut{&ease_detail::circOut};
inline constexpr EaseFunction circInOut{&ease_detail::circInOut};
/// Back eases pull back (in) or overshoot (out) by the classic amount 1.70158.
inline constexpr EaseFunction backIn{&ease_detail::backIn, 1.70158};
inline constexpr EaseFunction backOut{&ease_detail::backOut, 1.70158};
inline constexpr EaseFunction backInOut{&ease_detail::backInOut, 1.70158};
/// Elastic eases swing with amplitude 1 and a period of 0.3 of the tween (0.45 for in-out).
inline constexpr EaseFunction elasticIn{&ease_detail::elasticIn, 1, 0.3};
inline constexpr EaseFunction elasticOut{&ease_detail::elasticOut, 1, 0.3};
inline constexpr EaseFunction elasticInOut{&ease_detail::elasticInOut, 1, 0.45};
inline constexpr EaseFunction bounceIn{&ease_detail::bounceIn};
inline constexpr EaseFunction bounceOut{&ease_detail::bounceOut};
inline constexpr EaseFunction bounceInOut{&ease_detail::bounceInOut};
inline constexpr EaseFunction DEFAULT = quadOut;

/// A back ease with another overshoot.
constexpr EaseFunction back(EaseFunction kind, double overshoot) {
    return {kind.fn, overshoot, kind.b};
}
/// Fast entry and exit with a slow, linear middle: `linearRatio` of the time is the middle,
/// in which the value moves at (1 - power) of the plain linear speed. (0.8, 0.9) crosses
/// the screen, lingers in the centre and leaves.
constexpr EaseFunction slowMo(double linearRatio = 0.7, double power = 0.7) {
    return {&ease_detail::slowMo, linearRatio, power};
}

/// An ease by name: "backOut", "circIn", "linear", or the classic "Back.easeOut",
/// "Strong.easeInOut", "Linear.easeNone". None for an unknown name.
std::optional<EaseFunction> fromName(std::string_view name);
}  // namespace Ease

}  // namespace platform
