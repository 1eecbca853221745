#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/SkeletonData.hpp"
#include "platform/skeleton/SkeletonEvent.hpp"
#include "platform/skeleton/SkeletonSignal.hpp"
#include "platform/skeleton/TrackEntry.hpp"

namespace platform {

class Skeleton;

/// Plays animations of one skeleton on track 0: a new animation replaces the current one at
/// once (no mixing). `update` moves time on; `apply` poses the skeleton and then sends, in time
/// order, the events and completions (one per loop gone round, one for the end of a one-shot
/// animation) of the span played since the last `apply`.
///
/// Listeners may set another animation, reset the pose and advance the same skeleton while they
/// are told: what was collected is then sent on only while the animation that produced it is
/// still the current one; once a listener replaces (or clears) it, the rest is dropped.
class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Sets the named animation on the track, replacing the current one. Unknown names and
    /// tracks other than 0 are logged and change nothing (the result is then none).
    TrackEntryPtr setAnimationByName(int trackIndex, const std::string& name, bool loop);
    TrackEntryPtr setAnimation(int trackIndex, const Animation* animation, bool loop);
    /// The entry playing on the track, or none.
    TrackEntryPtr getCurrent(int trackIndex = 0) const;
    /// The current animation's name, empty when nothing plays.
    std::string currentAnimationName(int trackIndex = 0) const;
    void clearTrack(int trackIndex = 0);
    void clearTracks();

    /// Moves the current animation on by `delta` seconds (negative counts as none).
    void update(double delta);
    /// Poses the skeleton for the current time (world transforms included) and then sends what
    /// happened since the last apply.
    void apply(Skeleton& skeleton);

    /// (track, event)
    SkeletonSignal<int, const SkeletonEvent&> onEvent;
    /// (track, completions so far: the loop count, or 1 for a one-shot animation)
    SkeletonSignal<int, int> onComplete;

  private:
    struct Notice {
        bool complete = false;
        int loopCount = 0;
        SkeletonEvent event;
    };
    void collect(TrackEntry& entry, double from, double to, bool fresh);
    void deliver(const TrackEntryPtr& entry, std::vector<Notice>& notices);

    std::shared_ptr<const SkeletonData> mData;
    TrackEntryPtr mCurrent;
    std::vector<Notice> mCollected;
    int mDepth = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace platform
