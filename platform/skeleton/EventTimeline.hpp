#pragma once

#include <vector>

#include "platform/skeleton/SkeletonEvent.hpp"
#include "platform/skeleton/Timeline.hpp"

namespace platform {

/// The events of an animation at their times. It poses nothing: the animation state asks it
/// which events lie in the span it just played.
class EventTimeline : public Timeline {
  public:
    void addKey(const SkeletonEvent& event);
    const std::vector<SkeletonEvent>& keys() const { return mKeys; }

    /// Appends, in time order, the events with from < time <= to (from <= time when
    /// `includeFrom`, so that events on the very first moment are not lost).
    void collect(double from, double to, bool includeFrom, std::vector<SkeletonEvent>& out) const;

    void apply(Skeleton&, double) const override {}
    double duration() const override { return mKeys.empty() ? 0 : mKeys.back().time; }

  private:
    std::vector<SkeletonEvent> mKeys;
};

}  // namespace platform
