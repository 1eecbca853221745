/*
 * Maps a track's running time onto its animation.
 */
#include "platform/skeleton/TrackEntry.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void TrackEntry::setTrackTime(double seconds) {
    mTrackTime = std::max(0.0, seconds);
    mSentUntil = mTrackTime;
    mFresh = true;
}

double TrackEntry::animationTime() const {
    double duration = mAnimation->duration();
    if (duration <= 0) return 0;
    if (!mLoop) return std::min(mTrackTime, duration);
    // A loop of 2 seconds at track time 5 poses at 1, and at exactly 4 at 0.
    return std::fmod(mTrackTime, duration);
}

}  // namespace platform
