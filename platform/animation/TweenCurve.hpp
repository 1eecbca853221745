#pragma once

#include <vector>

#include "platform/geom/Point.hpp"

namespace platform {

/// The path of the curve plugin, from a start point at t = 0 to its last point at t = 1.
/// Through-curves pass every point (a Catmull-Rom spline whose segments get time in
/// proportion to their length, so the speed stays even); control curves are one Bezier
/// curve with the points as control points.
class TweenCurve {
  public:
    TweenCurve(Point start, std::vector<Point> points, bool through);

    Point at(double t) const;

  private:
    Point throughAt(double t) const;
    Point bezierAt(double t) const;

    std::vector<Point> mPoints;        // the start point first
    std::vector<double> mSegmentEnds;  // the share of time at which each through-segment ends
    bool mThrough;
};

}  // namespace platform
