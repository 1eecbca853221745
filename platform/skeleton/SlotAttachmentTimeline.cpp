/*
 * Switches one slot's attachment by name, each key holding until the next one's time.
 */
#include "platform/skeleton/SlotAttachmentTimeline.hpp"

#include "platform/skeleton/Skeleton.hpp"

namespace platform {

void SlotAttachmentTimeline::addKey(const Key& key) {
    mKeys.push_back(key);
    // Keys added in time order need no sort. Equal times keep the order they were added in, so the
    // one added last wins.
    if (mKeys.size() > 1 && mKeys[mKeys.size() - 2].time > key.time) sortKeys(mKeys);
}

const std::string* SlotAttachmentTimeline::sample(double time) const {
    int i = keyAt(mKeys, time);
    return i < 0 ? nullptr : &mKeys[size_t(i)].name;
}

void SlotAttachmentTimeline::apply(Skeleton& skeleton, double time) const {
    const std::string* name = sample(time);
    if (!name) return;
    Slot& slot = skeleton.slots()[size_t(mSlotIndex)];
    slot.setAttachment(name->empty() ? nullptr : skeleton.getAttachment(mSlotIndex, *name));
}

}  // namespace platform
