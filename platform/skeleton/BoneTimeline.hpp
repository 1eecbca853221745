#pragma once

#include <vector>

#include "platform/skeleton/Curve.hpp"
#include "platform/skeleton/Timeline.hpp"

namespace platform {

/// Rotation, translation, scale or shear of one bone, keyed relative to its setup pose:
/// rotate and shear add to it, translate adds to it, scale multiplies it. Between two rotation
/// keys the bone turns the short way round. Before the first key the bone keeps its setup value.
class BoneTimeline : public Timeline {
  public:
    enum class Property { ROTATE, TRANSLATE, SCALE, SHEAR };
    /// `x` is the angle for ROTATE (degrees); `y` is unused there.
    struct Key {
        double time = 0;
        double x = 0, y = 0;
        Curve curve;
    };

    BoneTimeline(Property property, int boneIndex) : mProperty(property), mBoneIndex(boneIndex) {}

    Property property() const { return mProperty; }
    int boneIndex() const { return mBoneIndex; }
    /// Keys may come in any order; they are kept sorted by time.
    void addKey(const Key& key);
    const std::vector<Key>& keys() const { return mKeys; }

    /// The keyed values at a time; false before the first key.
    bool sample(double time, double& x, double& y) const;

    void apply(Skeleton& skeleton, double time) const override;
    double duration() const override { return mKeys.empty() ? 0 : mKeys.back().time; }

  private:
    Property mProperty;
    int mBoneIndex;
    std::vector<Key> mKeys;
};

}  // namespace platform
