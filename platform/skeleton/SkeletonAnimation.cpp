/*
 * Joins a skeleton and its animation state to the display list. Time goes from advanceTime through
 * the time scale to advance, which moves the state on and then poses the skeleton; measuring and
 * drawing refresh the world transforms from that pose first.
 */
#include "platform/skeleton/SkeletonAnimation.hpp"

#include <algorithm>

#include "platform/base/Log.hpp"

namespace platform {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data, bool renderMeshes)
    : mSkeleton(data), mState(data), mRenderMeshes(renderMeshes) {
    setTouchable(false);
    if (!data) Log::warnOnce("skeleton-no-data", "a skeleton was made without data; it shows nothing");
}

void SkeletonAnimation::advanceTime(double seconds) {
    // At a time scale of 0.2, a frame of 0.02 seconds plays 0.004 seconds of animation.
    advance(seconds * mTimeScale);
}

void SkeletonAnimation::advance(double animationSeconds) {
    if (isDisposed()) return;
    // A handler may drop the last reference to this object while it is told.
    auto keep = self();
    mState.update(animationSeconds);
    mState.apply(mSkeleton);
}

Rectangle SkeletonAnimation::getBounds(const DisplayObject* targetSpace) const {
    mSkeleton.updateWorldTransform();
    Rectangle out;
    if (mRenderer.bounds(mSkeleton, mRenderMeshes, getTransformationMatrix(targetSpace), out)) return out;
    return DisplayObject::getBounds(targetSpace);
}

void SkeletonAnimation::render(Painter& painter, double parentAlpha) {
    if (isDisposed()) return;
    mSkeleton.updateWorldTransform();
    // Only the object's own alpha is clamped, so 1.5 counts as 1 before it is multiplied by the
    // parent's.
    mRenderer.draw(painter, mSkeleton, parentAlpha * std::clamp(alpha(), 0.0, 1.0), mRenderMeshes);
}

void SkeletonAnimation::dispose() {
    if (isDisposed()) return;
    // Tracks and listeners go before the base class is disposed; the check above makes a second
    // call do nothing.
    mState.clearTracks();
    mState.onEvent.clear();
    mState.onComplete.clear();
    DisplayObject::dispose();
}

}  // namespace platform
