/*
 * Blends one slot's colour and alpha between the two keys around a time and writes the result into
 * the skeleton's slot.
 */
#include "platform/skeleton/SlotColorTimeline.hpp"

#include "platform/skeleton/Skeleton.hpp"

namespace platform {

void SlotColorTimeline::addKey(const Key& key) {
    mKeys.push_back(key);
    if (mKeys.size() > 1 && mKeys[mKeys.size() - 2].time > key.time) sortKeys(mKeys);
}

bool SlotColorTimeline::sample(double time, SkeletonColor& out) const {
    int i = keyAt(mKeys, time);
    if (i < 0) return false;
    const Key& from = mKeys[size_t(i)];
    // The last key has nothing to blend towards and a stepped key holds, so both give their own
    // colour.
    if (size_t(i) + 1 >= mKeys.size() || from.curve.kind() == Curve::Kind::STEPPED) {
        out = from.color;
        return true;
    }
    const Key& to = mKeys[size_t(i) + 1];
    double span = to.time - from.time;
    // The earlier key's curve shapes the blend: between keys at 1 and 3, time 1.5 feeds it (1.5 -
    // 1) / 2 = 0.25.
    double share = from.curve.apply(span > 0 ? (time - from.time) / span : 1);
    out.r = from.color.r + (to.color.r - from.color.r) * share;
    out.g = from.color.g + (to.color.g - from.color.g) * share;
    out.b = from.color.b + (to.color.b - from.color.b) * share;
    out.a = from.color.a + (to.color.a - from.color.a) * share;
    return true;
}

void SlotColorTimeline::apply(Skeleton& skeleton, double time) const {
    SkeletonColor color;
    if (sample(time, color)) skeleton.slots()[size_t(mSlotIndex)].color = color;
}

}  // namespace platform
