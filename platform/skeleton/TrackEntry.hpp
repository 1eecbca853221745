#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/Animation.hpp"

namespace platform {

/// One animation playing on a track of an animation state, looping or once. Its track time
/// grows from 0 as the state advances; the pose is taken at that time wrapped into the
/// animation (looping) or held at its end (once).
class TrackEntry {
  public:
    TrackEntry(int trackIndex, const Animation& animation, bool loop)
        : mTrackIndex(trackIndex), mAnimation(&animation), mLoop(loop) {}

    int trackIndex() const { return mTrackIndex; }
    const Animation& animation() const { return *mAnimation; }
    const std::string& animationName() const { return mAnimation->name(); }
    bool loop() const { return mLoop; }

    /// Seconds played since the animation was set.
    double trackTime() const { return mTrackTime; }
    /// Starts (or continues) from a later moment; events of the skipped span are not sent,
    /// those at the new moment itself are. To have them sent, advance by the span instead.
    void setTrackTime(double seconds);
    /// Where on the animation the pose is taken.
    double animationTime() const;
    /// True once a one-shot animation reached its end, or a loop went round at least once.
    bool isComplete() const { return mTrackTime >= mAnimation->duration(); }

  private:
    friend class AnimationState;

    int mTrackIndex;
    const Animation* mAnimation;
    bool mLoop;
    double mTrackTime = 0;
    // Events and completions were sent up to this track time.
    double mSentUntil = 0;
    // Nothing sent yet: events on the starting moment itself are still due.
    bool mFresh = true;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

}  // namespace platform
