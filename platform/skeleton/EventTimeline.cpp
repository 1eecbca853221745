/*
 * Keeps events sorted by time, so that collect can stop at the first one past its span.
 */
#include "platform/skeleton/EventTimeline.hpp"

namespace platform {

void EventTimeline::addKey(const SkeletonEvent& event) {
    mKeys.push_back(event);
    if (mKeys.size() > 1 && mKeys[mKeys.size() - 2].time > event.time) sortKeys(mKeys);
}

// Adjoining spans share no event: one at 1.0 belongs to 0.5..1.0, not to 1.0..1.5.
void EventTimeline::collect(double from, double to, bool includeFrom, std::vector<SkeletonEvent>& out) const {
    for (const SkeletonEvent& key : mKeys) {
        if (key.time > to) break;
        if (key.time > from || (includeFrom && key.time == from)) out.push_back(key);
    }
}

}  // namespace platform
