#pragma once

#include <cmath>

#include "platform/geom/Point.hpp"
#include "platform/skeleton/BoneData.hpp"

namespace platform {

/// A bone of a skeleton instance. Animations write the local pose (public fields, in the
/// parent's space, degrees, y up); `updateWorldTransform` turns it into the world transform
/// x' = a*x + b*y + worldX, y' = c*x + d*y + worldY in skeleton space.
class Bone {
  public:
    Bone(const BoneData& data, Bone* parent);

    const BoneData& data() const { return *mData; }
    Bone* parent() const { return mParent; }

    double x = 0, y = 0;
    double rotation = 0;
    double scaleX = 1, scaleY = 1;
    double shearX = 0, shearY = 0;

    void setToSetupPose();
    /// Needs the parent's world transform to be current: skeletons update bones in order.
    void updateWorldTransform();

    double a() const { return mA; }
    double b() const { return mB; }
    double c() const { return mC; }
    double d() const { return mD; }
    double worldX() const { return mWorldX; }
    double worldY() const { return mWorldY; }
    /// Degrees of the bone's x axis in skeleton space.
    double worldRotationX() const;
    double worldScaleX() const;
    double worldScaleY() const;

    Point localToWorld(const Point& local) const {
        return {mA * local.x + mB * local.y + mWorldX, mC * local.x + mD * local.y + mWorldY};
    }

  private:
    const BoneData* mData;
    Bone* mParent;
    double mA = 1, mB = 0, mC = 0, mD = 1, mWorldX = 0, mWorldY = 0;
    // The local matrix and the pose it was made for (NaN: not made yet).
    double mLocal[4] = {1, 0, 0, 1};
    double mLocalFor[5] = {NAN, NAN, NAN, NAN, NAN};
};

}  // namespace platform
