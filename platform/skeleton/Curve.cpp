#include "platform/skeleton/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// One coordinate of the bezier with end points 0 and 1 and handles h1, h2.
double cubic(double h1, double h2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * h1 + 3 * u * t * t * h2 + t * t * t;
}
double cubicSlope(double h1, double h2, double t) {
    double u = 1 - t;
    return 3 * u * u * h1 + 6 * u * t * (h2 - h1) + 3 * t * t * (1 - h2);
}
}  // namespace

Curve Curve::bezier(double cx1, double cy1, double cx2, double cy2) {
    Curve c;
    c.mKind = Kind::BEZIER;
    c.mCx1 = std::clamp(cx1, 0.0, 1.0);
    c.mCy1 = cy1;
    c.mCx2 = std::clamp(cx2, 0.0, 1.0);
    c.mCy2 = cy2;
    return c;
}

double Curve::apply(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    switch (mKind) {
        case Kind::LINEAR:
            return percent;
        case Kind::STEPPED:
            return percent >= 1 ? 1 : 0;
        case Kind::BEZIER:
            break;
    }
    // Find the curve parameter whose time share is `percent`: Newton steps, kept inside a
    // shrinking bracket so that flat stretches of the curve cannot throw it out.
    double low = 0, high = 1, t = percent;
    for (int i = 0; i < 40; ++i) {
        double error = cubic(mCx1, mCx2, t) - percent;
        if (std::abs(error) < 1e-9) break;
        if (error > 0)
            high = t;
        else
            low = t;
        double slope = cubicSlope(mCx1, mCx2, t);
        double next = slope > 1e-9 ? t - error / slope : -1;
        t = next > low && next < high ? next : (low + high) / 2;
    }
    return cubic(mCy1, mCy2, t);
}

}  // namespace platform
