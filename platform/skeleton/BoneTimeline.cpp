/*
 * Keeps one bone property's keys in time order and, when applied, samples them and writes the
 * result over the bone's local pose. Values are relative to the setup pose, so applying the same
 * time twice gives the same pose.
 */
#include "platform/skeleton/BoneTimeline.hpp"

#include <cmath>

#include "platform/skeleton/Skeleton.hpp"

namespace platform {

void BoneTimeline::addKey(const Key& key) {
    mKeys.push_back(key);
    // Sorting is needed only when a key arrives earlier than the one before it.
    if (mKeys.size() > 1 && mKeys[mKeys.size() - 2].time > key.time) sortKeys(mKeys);
}

bool BoneTimeline::sample(double time, double& x, double& y) const {
    int i = keyAt(mKeys, time);
    if (i < 0) return false;
    const Key& from = mKeys[size_t(i)];
    if (size_t(i) + 1 >= mKeys.size() || from.curve.kind() == Curve::Kind::STEPPED) {
        x = from.x;
        y = from.y;
        return true;
    }
    const Key& to = mKeys[size_t(i) + 1];
    double span = to.time - from.time;
    // Two keys at the same time leave no span to divide by, so the share is taken as complete.
    double share = from.curve.apply(span > 0 ? (time - from.time) / span : 1);
    double dx = to.x - from.x;
    // The turn ends up above -180 and at most 180: from 5 to 355, dx is 350, the ceil gives 1, and
    // the bone turns by -10.
    if (mProperty == Property::ROTATE) dx -= 360 * std::ceil(dx / 360 - 0.5);  // the short way round
    x = from.x + dx * share;
    y = from.y + (to.y - from.y) * share;
    return true;
}

void BoneTimeline::apply(Skeleton& skeleton, double time) const {
    Bone& bone = skeleton.bones()[size_t(mBoneIndex)];
    const BoneData& setup = bone.data();
    double x = 0, y = 0;
    bool keyed = sample(time, x, y);
    // Without a key to sample, the property returns to its setup value. Scale multiplies, so its
    // neutral value is 1 rather than 0.
    switch (mProperty) {
        case Property::ROTATE:
            bone.rotation = setup.rotation + (keyed ? x : 0);
            break;
        case Property::TRANSLATE:
            bone.x = setup.x + (keyed ? x : 0);
            bone.y = setup.y + (keyed ? y : 0);
            break;
        case Property::SCALE:
            bone.scaleX = setup.scaleX * (keyed ? x : 1);
            bone.scaleY = setup.scaleY * (keyed ? y : 1);
            break;
        case Property::SHEAR:
            bone.shearX = setup.shearX + (keyed ? x : 0);
            bone.shearY = setup.shearY + (keyed ? y : 0);
            break;
    }
}

}  // namespace platform
