#include "platform/skeleton/AnimationState.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.hpp"
#include "platform/skeleton/Skeleton.hpp"

namespace platform {

namespace {
// A huge step over a short loop would otherwise send thousands of loops' events at once.
constexpr long kMaxLoopsPerStep = 100;
// Handlers that set and advance animations inside their own notices nest; this deep means a loop.
constexpr int kMaxDepth = 32;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : mData(data ? std::move(data) : SkeletonData::empty()) {}

AnimationState::~AnimationState() {
    *mAlive = false;
}

TrackEntryPtr AnimationState::setAnimationByName(int trackIndex, const std::string& name, bool loop) {
    const Animation* animation = mData->findAnimation(name);
    if (!animation) {
        Log::warnOnce("skeleton-animation:" + mData->name + ":" + name,
                      "skeleton " + mData->name + " has no animation '" + name + "'");
        return nullptr;
    }
    return setAnimation(trackIndex, animation, loop);
}

TrackEntryPtr AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
    if (trackIndex != 0) {
        Log::warnOnce("skeleton-track", "skeleton animations play on track 0 only; track " +
                                            std::to_string(trackIndex) + " ignored");
        return nullptr;
    }
    if (!animation) return nullptr;
    mCurrent = std::make_shared<TrackEntry>(trackIndex, *animation, loop);
    return mCurrent;
}

TrackEntryPtr AnimationState::getCurrent(int trackIndex) const {
    return trackIndex == 0 ? mCurrent : nullptr;
}

std::string AnimationState::currentAnimationName(int trackIndex) const {
    TrackEntryPtr entry = getCurrent(trackIndex);
    return entry ? entry->animationName() : std::string();
}

void AnimationState::clearTrack(int trackIndex) {
    if (trackIndex == 0) mCurrent.reset();
}

void AnimationState::clearTracks() {
    mCurrent.reset();
}

void AnimationState::update(double delta) {
    if (mCurrent && delta > 0) mCurrent->mTrackTime += delta;
}

void AnimationState::apply(Skeleton& skeleton) {
    TrackEntryPtr entry = mCurrent;
    if (!entry) return;
    double from = entry->mSentUntil, to = entry->mTrackTime;
    bool fresh = entry->mFresh;
    entry->mSentUntil = to;
    entry->mFresh = false;
    entry->animation().apply(skeleton, entry->animationTime());
    // Handlers may read where the bones are now (a hit placed at a claw).
    skeleton.updateWorldTransform();

    // Collected into a local list: a nested apply from a handler collects its own.
    mCollected.clear();
    collect(*entry, from, to, fresh);
    if (mCollected.empty()) return;
    std::vector<Notice> notices;
    notices.swap(mCollected);
    deliver(entry, notices);
}

void AnimationState::collect(TrackEntry& entry, double from, double to, bool fresh) {
    const Animation& animation = entry.animation();
    const EventTimeline& events = animation.events();
    double duration = animation.duration();
    std::vector<SkeletonEvent> found;
    auto addEvents = [&](double segmentFrom, double segmentTo, bool includeFrom) {
        found.clear();
        events.collect(segmentFrom, segmentTo, includeFrom, found);
        for (SkeletonEvent& e : found) mCollected.push_back({false, 0, std::move(e)});
    };

    if (entry.loop() && duration > 0) {
        long firstLoop = long(std::floor(from / duration));
        long lastLoop = long(std::floor(to / duration));
        bool includeFrom = fresh;
        if (lastLoop - firstLoop > kMaxLoopsPerStep) {
            firstLoop = lastLoop - kMaxLoopsPerStep;
            from = double(firstLoop) * duration;
            includeFrom = true;
        }
        for (long loop = firstLoop; loop <= lastLoop; ++loop) {
            double loopStart = double(loop) * duration;
            double segmentFrom = loop == firstLoop ? from - loopStart : 0;
            double segmentTo = loop == lastLoop ? to - loopStart : duration;
            // Every loop after the first starts on its own first moment.
            addEvents(segmentFrom, segmentTo, loop == firstLoop ? includeFrom : true);
            if (loop < lastLoop) mCollected.push_back({true, int(loop + 1), {}});
        }
        return;
    }
    // A one-shot animation (or one without length) plays up to its end and then holds.
    double segmentFrom = std::min(from, duration), segmentTo = std::min(to, duration);
    if (segmentTo > segmentFrom || fresh) addEvents(segmentFrom, segmentTo, fresh);
    bool endReached = to >= duration && (from < duration || fresh);
    // A looping animation without length has no end to report.
    if (endReached && !entry.loop()) mCollected.push_back({true, 1, {}});
}

void AnimationState::deliver(const TrackEntryPtr& entry, std::vector<Notice>& notices) {
    if (mDepth >= kMaxDepth) {
        Log::warnOnce("skeleton-depth", "skeleton handlers nest too deep; their events are dropped");
        return;
    }
    auto alive = mAlive;
    ++mDepth;
    int track = entry->trackIndex();
    for (const Notice& notice : notices) {
        // A handler replaced the animation (or destroyed this state): what is left is stale.
        if (!*alive || mCurrent != entry) break;
        if (notice.complete)
            onComplete.dispatch(track, notice.loopCount);
        else
            onEvent.dispatch(track, notice.event);
    }
    if (*alive) --mDepth;
}

}  // namespace platform
