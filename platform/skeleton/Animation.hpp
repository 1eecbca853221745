#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/EventTimeline.hpp"
#include "platform/skeleton/Timeline.hpp"

namespace platform {

class Skeleton;

/// A named animation: timelines that pose the skeleton and the events it sends.
/// Its duration is the time of its last key.
class Animation {
  public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, EventTimeline events);

    const std::string& name() const { return mName; }
    double duration() const { return mDuration; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return mTimelines; }
    const EventTimeline& events() const { return mEvents; }

    /// Poses the skeleton at `time` seconds into the animation (0..duration).
    void apply(Skeleton& skeleton, double time) const;

  private:
    std::string mName;
    std::vector<std::unique_ptr<Timeline>> mTimelines;
    EventTimeline mEvents;
    double mDuration = 0;
};

using AnimationPtr = std::shared_ptr<Animation>;

}  // namespace platform
