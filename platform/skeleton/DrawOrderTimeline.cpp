/*
 * Poses the slots' draw order from time-sorted keys. apply rewrites the skeleton's whole list of
 * slot pointers on every call, so no order carries over from an earlier frame or key.
 */
#include "platform/skeleton/DrawOrderTimeline.hpp"

#include "platform/skeleton/Skeleton.hpp"

namespace platform {

void DrawOrderTimeline::addKey(Key key) {
    mKeys.push_back(std::move(key));
    if (mKeys.size() > 1 && mKeys[mKeys.size() - 2].time > mKeys.back().time) sortKeys(mKeys);
}

// With 4 slots and the one pair (0, 2), slot 0 takes place 2 and slots 1, 2 and 3 fill places 0, 1
// and 3, giving 1, 2, 0, 3. A slot listed twice, or two slots sent to one place, also gives the
// empty result.
std::vector<int> DrawOrderTimeline::orderFromOffsets(int slotCount,
                                                     const std::vector<std::pair<int, int>>& slotOffsets) {
    std::vector<int> order(size_t(slotCount), -1);
    std::vector<bool> moved(size_t(slotCount), false);
    for (auto [slot, offset] : slotOffsets) {
        int place = slot + offset;
        if (slot < 0 || slot >= slotCount || place < 0 || place >= slotCount || order[size_t(place)] != -1 ||
            moved[size_t(slot)])
            return {};
        order[size_t(place)] = slot;
        moved[size_t(slot)] = true;
    }
    // The free places equal the unmoved slots in number, so the search below cannot run past the
    // end.
    int next = 0;
    for (int slot = 0; slot < slotCount; ++slot) {
        if (moved[size_t(slot)]) continue;
        while (order[size_t(next)] != -1) ++next;
        order[size_t(next)] = slot;
    }
    return order;
}

void DrawOrderTimeline::apply(Skeleton& skeleton, double time) const {
    int i = keyAt(mKeys, time);
    std::vector<Slot*>& drawOrder = skeleton.drawOrder();
    std::vector<Slot>& slots = skeleton.slots();
    const std::vector<int>* order = i < 0 ? nullptr : &mKeys[size_t(i)].order;
    // An empty order fails the size test too, which is how it comes to mean the setup order.
    if (!order || order->size() != slots.size()) {
        for (size_t s = 0; s < slots.size(); ++s) drawOrder[s] = &slots[s];
        return;
    }
    for (size_t s = 0; s < slots.size(); ++s) drawOrder[s] = &slots[size_t((*order)[s])];
}

}  // namespace platform
