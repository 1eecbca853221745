#pragma once

#include <memory>

#include "platform/animation/IAnimatable.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/skeleton/AnimationState.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonRenderer.hpp"

namespace platform {

/// A skeleton on the display: one skeleton instance and its animation state, drawn at the
/// object's position and scale (a negative x scale mirrors it). It takes no touches.
/// On the animation clock it advances by the frame time times its own time scale
/// (0 freezes, 0.2 slow motion, 1 normal); `advance` moves it by a span of animation time at
/// once, sending the events of that span during the call. With mesh drawing off only the
/// region attachments draw. Without data (a file that could not be read) it is an empty
/// skeleton: it draws nothing, finds no slots and plays no animation.
class SkeletonAnimation : public DisplayObject, public IAnimatable {
  public:
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data, bool renderMeshes = true);

    Skeleton& skeleton() { return mSkeleton; }
    const Skeleton& skeleton() const { return mSkeleton; }
    AnimationState& state() { return mState; }

    double timeScale() const { return mTimeScale; }
    void setTimeScale(double scale) { mTimeScale = scale; }
    bool renderMeshes() const { return mRenderMeshes; }
    void setRenderMeshes(bool on) { mRenderMeshes = on; }

    /// The clock's step: `seconds` x time scale of animation time.
    void advanceTime(double seconds) override;
    /// Moves on by this much animation time now, whatever the time scale.
    void advance(double animationSeconds);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Painter& painter, double parentAlpha) override;
    /// Stops the animation and forgets the listeners; the data and its atlas stay with their owners.
    void dispose() override;

  private:
    // World transforms are a cache of the pose, refreshed before measuring and drawing.
    mutable Skeleton mSkeleton;
    AnimationState mState;
    mutable SkeletonRenderer mRenderer;
    double mTimeScale = 1;
    bool mRenderMeshes;
};

using SkeletonAnimationPtr = std::shared_ptr<SkeletonAnimation>;

}  // namespace platform
