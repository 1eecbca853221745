#pragma once

#include <string>
#include <vector>

#include "platform/skeleton/Timeline.hpp"

namespace platform {

/// Which attachment one slot shows, switched at each key (an empty name empties the slot).
/// Names resolve in the skeleton's skin, then the default skin. Before the first key the slot
/// is left as it is, so attachments the game set (armour pieces) stay until a key says otherwise.
class SlotAttachmentTimeline : public Timeline {
  public:
    struct Key {
        double time = 0;
        std::string name;
    };

    explicit SlotAttachmentTimeline(int slotIndex) : mSlotIndex(slotIndex) {}

    int slotIndex() const { return mSlotIndex; }
    void addKey(const Key& key);
    const std::vector<Key>& keys() const { return mKeys; }
    /// The name keyed at a time; none before the first key.
    const std::string* sample(double time) const;

    void apply(Skeleton& skeleton, double time) const override;
    double duration() const override { return mKeys.empty() ? 0 : mKeys.back().time; }

  private:
    int mSlotIndex;
    std::vector<Key> mKeys;
};

}  // namespace platform
