/*
 * Computes the easing curves as plain functions that share one signature, so that an EaseFunction
 * can hold any of them with its two parameters; curves without parameters ignore those. Most out
 * forms are the in form turned round, 1 - in(1 - t), and most in-out forms are built by inOut from
 * an in form. fromName reduces a written name to a plain key and looks it up in a table of the
 * ready-made eases.
 */
#include "platform/animation/Ease.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace platform {

namespace ease_detail {

namespace {
constexpr double pi = std::numbers::pi;

// The in-out form of any ease-in: the first half eases in, the second mirrors it out.
template <class F>
double inOut(double t, F in) {
    // With x * x, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The halves
    // meet at 0.5 only if in(1) is 1.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double powIn(double t, int n) {
    double r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
}  // namespace

double linear(double t, double, double) {
    return t;
}

double quadIn(double t, double, double) {
    return t * t;
}
double quadOut(double t, double, double) {
    return 1 - (1 - t) * (1 - t);
}
double quadInOut(double t, double, double) {
    return inOut(t, [](double x) { return x * x; });
}

double cubicIn(double t, double, double) {
    return powIn(t, 3);
}
double cubicOut(double t, double, double) {
    return 1 - powIn(1 - t, 3);
}
double cubicInOut(double t, double, double) {
    return inOut(t, [](double x) { return powIn(x, 3); });
}

double quartIn(double t, double, double) {
    return powIn(t, 4);
}
double quartOut(double t, double, double) {
    return 1 - powIn(1 - t, 4);
}
double quartInOut(double t, double, double) {
    return inOut(t, [](double x) { return powIn(x, 4); });
}

double quintIn(double t, double, double) {
    return powIn(t, 5);
}
double quintOut(double t, double, double) {
    return 1 - powIn(1 - t, 5);
}
double quintInOut(double t, double, double) {
    return inOut(t, [](double x) { return powIn(x, 5); });
}

double sineIn(double t, double, double) {
    // In floating point cos(pi / 2) is not quite 0, so the end is set to exactly 1.
    return t >= 1 ? 1 : 1 - std::cos(t * pi / 2);
}
double sineOut(double t, double, double) {
    return std::sin(t * pi / 2);
}
double sineInOut(double t, double, double) {
    return (1 - std::cos(t * pi)) / 2;
}

double expoIn(double t, double, double) {
    // The power alone would start at 2^-10, about 0.001, instead of 0.
    return t <= 0 ? 0 : std::pow(2.0, 10 * (t - 1));
}
double expoOut(double t, double, double) {
    return t >= 1 ? 1 : 1 - std::pow(2.0, -10 * t);
}
double expoInOut(double t, double, double) {
    // The lambda below lacks the guard of expoIn, so both ends are pinned here; otherwise the
    // curve would start at about 0.0005.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return inOut(t, [](double x) { return std::pow(2.0, 10 * (x - 1)); });
}

double circIn(double t, double, double) {
    // Rounding, or a t just past 1, could make the difference negative and the root NaN, hence the
    // floor at 0.
    return 1 - std::sqrt(std::max(0.0, 1 - t * t));
}
double circOut(double t, double, double) {
    return std::sqrt(std::max(0.0, 1 - (t - 1) * (t - 1)));
}
double circInOut(double t, double, double) {
    return inOut(t, [](double x) { return 1 - std::sqrt(std::max(0.0, 1 - x * x)); });
}

double backIn(double t, double s, double) {
    // Negative while t < s / (s + 1), which is the pull back. With s = 1.70158 that lasts to about
    // t = 0.63, and t = 0.5 gives about -0.088.
    return t * t * ((s + 1) * t - s);
}
double backOut(double t, double s, double) {
    return 1 - backIn(1 - t, s, 0);
}
double backInOut(double t, double s, double) {
    // The classic in-out back pulls back a little further on each side.
    double k = s * 1.525;
    return inOut(t, [k](double x) { return x * x * ((k + 1) * x - k); });
}

namespace {
// A decaying sine that starts at 0 and ends at 1, seen from its end (the out form).
double elasticOutRaw(double t, double amplitude, double period) {
    // At t = 1 the swing has only decayed to 2^-10 of its size, so the formula would miss 1
    // slightly; both ends are returned exactly.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Below 1 the amplitude could not reach the start value, and asin(1 / a) would have no result.
    double a = std::max(1.0, amplitude);
    // Shifts the sine so that it is -1 / a at t = 0, which makes the sum start at 0. Amplitude 1
    // and period 0.3 give a shift of 0.075. The period is a divisor and must not be 0.
    double shift = period / (2 * pi) * std::asin(1 / a);
    return a * std::pow(2.0, -10 * t) * std::sin((t - shift) * 2 * pi / period) + 1;
}
}  // namespace

double elasticOut(double t, double amplitude, double period) {
    return elasticOutRaw(t, amplitude, period);
}
double elasticIn(double t, double amplitude, double period) {
    return 1 - elasticOutRaw(1 - t, amplitude, period);
}
double elasticInOut(double t, double amplitude, double period) {
    return inOut(t, [&](double x) { return 1 - elasticOutRaw(1 - x, amplitude, period); });
}

double bounceOut(double t, double, double) {
    // Four parabolic hops, each lower than the one before, landing on 1.
    constexpr double k = 7.5625, d = 2.75;
    // k is d squared, so the first arc reaches 1 at t = 1 / d, about 0.364. Each later arc is
    // centred on its lowest point and meets its neighbour at 1: at t = 2 / d the second gives 0.25
    // + 0.75.
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double bounceIn(double t, double, double) {
    return 1 - bounceOut(1 - t, 0, 0);
}
double bounceInOut(double t, double, double) {
    return inOut(t, [](double x) { return 1 - bounceOut(1 - x, 0, 0); });
}

double slowMo(double t, double linearRatio, double power) {
    double ratio = std::clamp(linearRatio, 0.0, 1.0);
    double p = std::clamp(power, 0.0, 1.0);
    double edge = (1 - ratio) / 2;
    // With no time left for the ends the curve is the plain line, whatever the power; this also
    // keeps entry from dividing by 0.
    if (edge <= 0) return t;
    // The middle is a straight line through (0.5, 0.5) at (1 - power) of the linear speed; the
    // two ends join it with a quartic that meets the line with the same slope.
    auto middle = [p](double x) { return 0.5 + (x - 0.5) * (1 - p); };
    // k falls from 1 at the start to 0 at the edge, so the factor rises from 0 to 1. With 0.7 and
    // 0.7 the edge is 0.15 and middle(0.15) is 0.395: the first 15% of the time covers 39.5% of
    // the change.
    auto entry = [&](double x) {
        double k = 1 - x / edge;
        return middle(x) * (1 - k * k * k * k);
    };
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < edge) return entry(t);
    if (t > 1 - edge) return 1 - entry(1 - t);
    return middle(t);
}

}  // namespace ease_detail

namespace Ease {

std::optional<EaseFunction> fromName(std::string_view name) {
    std::string key;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char c : name)
        if (c != '.' && c != '_' && c != ' ') key += char(std::tolower(static_cast<unsigned char>(c)));
    // "Back.easeOut" -> "backeaseout" -> "backout".
    if (auto at = key.find("ease"); at != std::string::npos) key.erase(at, 4);
    struct Named {
        const char* name;
        EaseFunction ease;
    };
    // Keys must be lower case, without separators and without "ease", or no name can match them.
    // The values are the Ease constants, not the bare functions, so "backin" brings its overshoot
    // of 1.70158 along.
    static const Named table[] = {
        {"linear", linear},        {"linearnone", linear},      {"none", linear},
        {"quadin", quadIn},        {"quadout", quadOut},        {"quadinout", quadInOut},
        {"quadraticin", quadIn},   {"quadraticout", quadOut},   {"quadraticinout", quadInOut},
        {"cubicin", cubicIn},      {"cubicout", cubicOut},      {"cubicinout", cubicInOut},
        {"quartin", quartIn},      {"quartout", quartOut},      {"quartinout", quartInOut},
        {"quarticin", quartIn},    {"quarticout", quartOut},    {"quarticinout", quartInOut},
        {"quintin", quintIn},      {"quintout", quintOut},      {"quintinout", quintInOut},
        {"quinticin", quintIn},    {"quinticout", quintOut},    {"quinticinout", quintInOut},
        {"strongin", strongIn},    {"strongout", strongOut},    {"stronginout", strongInOut},
        {"sinein", sineIn},        {"sineout", sineOut},        {"sineinout", sineInOut},
        {"expoin", expoIn},        {"expoout", expoOut},        {"expoinout", expoInOut},
        {"exponentialin", expoIn}, {"exponentialout", expoOut}, {"exponentialinout", expoInOut},
        {"circin", circIn},        {"circout", circOut},        {"circinout", circInOut},
        {"circularin", circIn},    {"circularout", circOut},    {"circularinout", circInOut},
        {"backin", backIn},        {"backout", backOut},        {"backinout", backInOut},
        {"elasticin", elasticIn},  {"elasticout", elasticOut},  {"elasticinout", elasticInOut},
        {"bouncein", bounceIn},    {"bounceout", bounceOut},    {"bounceinout", bounceInOut},
        {"slowmo", slowMo()},
    };
    for (const Named& n : table)
        if (key == n.name) return n.ease;
    return std::nullopt;
}

}  // namespace Ease

}  // namespace platform
