/*
 * Holds a set of timelines with their events, takes the longest duration among them all as its
 * own, and poses a skeleton by applying each timeline in list order.
 */
#include "platform/skeleton/Animation.hpp"

#include <algorithm>

namespace platform {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, EventTimeline events)
    : mName(std::move(name)), mTimelines(std::move(timelines)), mEvents(std::move(events)) {
    mDuration = mEvents.duration();
    for (const auto& timeline : mTimelines) mDuration = std::max(mDuration, timeline->duration());
}

void Animation::apply(Skeleton& skeleton, double time) const {
    // Only poses: the events aren't sent from here.
    for (const auto& timeline : mTimelines) timeline->apply(skeleton, time);
}

}  // namespace platform
