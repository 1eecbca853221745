#pragma once

namespace platform {

/// How a key of an animation moves on to the next key: straight (linear), not at all until the
/// next key (stepped), or along a cubic bezier through (0,0), (cx1,cy1), (cx2,cy2), (1,1) that
/// maps the share of time passed to the share of the change made.
class Curve {
  public:
    enum class Kind { LINEAR, STEPPED, BEZIER };

    static Curve linear() { return {}; }
    static Curve stepped() {
        Curve c;
        c.mKind = Kind::STEPPED;
        return c;
    }
    /// The time handles are kept within 0..1 so that time never runs backwards.
    static Curve bezier(double cx1, double cy1, double cx2, double cy2);

    Kind kind() const { return mKind; }
    double cx1() const { return mCx1; }
    double cy1() const { return mCy1; }
    double cx2() const { return mCx2; }
    double cy2() const { return mCy2; }

    /// The share of the change made when `percent` (0..1) of the time has passed.
    double apply(double percent) const;

  private:
    Kind mKind = Kind::LINEAR;
    double mCx1 = 0, mCy1 = 0, mCx2 = 1, mCy2 = 1;
};

}  // namespace platform
