/*
 * Evaluates a path of points at a time t, either as one Bezier curve or as a spline through the
 * points. The constructor puts the start point first and, for the spline, works out when each
 * segment ends. `at` answers both ends and a lone point itself, so the two evaluators can count on
 * at least two points.
 */
#include "platform/animation/TweenCurve.hpp"

#include <algorithm>

namespace platform {

TweenCurve::TweenCurve(Point start, std::vector<Point> points, bool through) : mThrough(through) {
    mPoints.reserve(points.size() + 1);
    mPoints.push_back(start);
    mPoints.insert(mPoints.end(), points.begin(), points.end());
    if (!mThrough || mPoints.size() < 2) return;
    double total = 0;
    std::vector<double> lengths;
    for (size_t i = 1; i < mPoints.size(); ++i) {
        lengths.push_back((mPoints[i] - mPoints[i - 1]).length());
        total += lengths.back();
    }
    double sum = 0;
    for (double length : lengths) {
        // Lengths 30 and 10 give ends 0.75 and 1; if all points coincide, equal shares avoid
        // dividing by zero.
        sum += total > 0 ? length / total : 1.0 / double(lengths.size());
        mSegmentEnds.push_back(sum);
    }
    // Rounding may leave the sum slightly off 1.
    mSegmentEnds.back() = 1;
}

Point TweenCurve::at(double t) const {
    if (mPoints.size() == 1 || t == 0) return mPoints.front();
    if (t == 1) return mPoints.back();
    return mThrough ? throughAt(t) : bezierAt(t);
}

Point TweenCurve::throughAt(double t) const {
    size_t segment = 0;
    while (segment + 1 < mSegmentEnds.size() && t > mSegmentEnds[segment]) ++segment;
    double begin = segment == 0 ? 0 : mSegmentEnds[segment - 1];
    double span = mSegmentEnds[segment] - begin;
    // With ends 0.75 and 1, t = 0.9 lies in segment 1 at u = 0.6.
    double u = span > 0 ? (t - begin) / span : 1;
    // Outside 0..1 (back and elastic eases) the end segments carry on along their curve.
    size_t last = mPoints.size() - 1;
    const Point& p1 = mPoints[segment];
    const Point& p2 = mPoints[segment + 1];
    // An end segment lacks an outer neighbour, so its own end point is used twice.
    const Point& p0 = segment == 0 ? p1 : mPoints[segment - 1];
    const Point& p3 = segment + 1 == last ? p2 : mPoints[segment + 2];
    double u2 = u * u, u3 = u2 * u;
    auto blend = [&](double a0, double a1, double a2, double a3) {
        return 0.5 * (2 * a1 + (a2 - a0) * u + (2 * a0 - 5 * a1 + 4 * a2 - a3) * u2 +
                      (3 * a1 - a0 - 3 * a2 + a3) * u3);
    };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

Point TweenCurve::bezierAt(double t) const {
    // Blends neighbours in place on a copy until one is left: 0, 10, 20 at t = 0.5 become 5, 15,
    // then 10.
    std::vector<Point> work = mPoints;
    for (size_t level = work.size() - 1; level > 0; --level)
        for (size_t i = 0; i < level; ++i)
            work[i] = {work[i].x + (work[i + 1].x - work[i].x) * t,
                       work[i].y + (work[i + 1].y - work[i].y) * t};
    return work.front();
}

}  // namespace platform
