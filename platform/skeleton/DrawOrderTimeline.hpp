#pragma once

#include <vector>

#include "platform/skeleton/Timeline.hpp"

namespace platform {

/// The order in which the slots draw. Each key holds the full order as slot indices (empty:
/// the setup order); before the first key the setup order holds.
class DrawOrderTimeline : public Timeline {
  public:
    struct Key {
        double time = 0;
        std::vector<int> order;
    };

    void addKey(Key key);
    const std::vector<Key>& keys() const { return mKeys; }

    /// The full order of `slotCount` slots after moving the listed slots by their offsets, the
    /// others filling the remaining places in setup order; empty when an offset does not fit.
    static std::vector<int> orderFromOffsets(int slotCount,
                                             const std::vector<std::pair<int, int>>& slotOffsets);

    void apply(Skeleton& skeleton, double time) const override;
    double duration() const override { return mKeys.empty() ? 0 : mKeys.back().time; }

  private:
    std::vector<Key> mKeys;
};

}  // namespace platform
