#pragma once

#include <vector>

#include "platform/skeleton/Curve.hpp"
#include "platform/skeleton/SkeletonColor.hpp"
#include "platform/skeleton/Timeline.hpp"

namespace platform {

/// The colour and alpha of one slot. Before the first key the slot is left as it is, so what
/// the game set (an eye's alpha, a booster switched off) holds until the animation keys it.
class SlotColorTimeline : public Timeline {
  public:
    struct Key {
        double time = 0;
        SkeletonColor color;
        Curve curve;
    };

    explicit SlotColorTimeline(int slotIndex) : mSlotIndex(slotIndex) {}

    int slotIndex() const { return mSlotIndex; }
    void addKey(const Key& key);
    const std::vector<Key>& keys() const { return mKeys; }
    bool sample(double time, SkeletonColor& out) const;

    void apply(Skeleton& skeleton, double time) const override;
    double duration() const override { return mKeys.empty() ? 0 : mKeys.back().time; }

  private:
    int mSlotIndex;
    std::vector<Key> mKeys;
};

}  // namespace platform
