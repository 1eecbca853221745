#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/animation/FrameAccumulator.hpp"
#include "platform/animation/FrameTime.hpp"
#include "platform/animation/IAnimatable.hpp"

namespace platform {

/// The animation clock: a list of animated objects (tweens, delayed calls, clips, particle
/// systems, skeletons) advanced together, one whole frame of 1/60 s at a time. Adding an
/// object twice keeps one entry; objects may be added and removed while the clock advances
/// (an object added then waits for the next frame; a removed one is not advanced again).
/// A display object on the clock leaves it when it is disposed.
class Juggler : public IAnimatable {
  public:
    Juggler();
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    void add(std::shared_ptr<IAnimatable> object);
    void remove(const IAnimatable* object);
    bool contains(const IAnimatable* object) const;
    /// Removes everything; tweens and delayed calls on it are cancelled.
    void purge();
    int numObjects() const;

    /// Advances by the whole frames in `seconds` (the rest is carried to the next call).
    void advanceTime(double seconds) override;
    void advanceFrames(std::int64_t frames);
    /// Frames advanced since the clock was made.
    std::int64_t frameCount() const { return mFrameCount; }

    /// The clock tweens use when given none: the running framework's, or a process-wide
    /// one that tests step by hand.
    static Juggler& defaultJuggler();
    /// The framework installs its clock; none puts the process-wide one back.
    static void setDefault(Juggler* juggler);
    /// Cancels everything on the process-wide clock and sets its frame count to 0 (tests).
    static void resetDefault();
    /// Every live clock listens for disposes again (the display tree's reset dropped them).
    static void listenForDisposesAgain();

    /// Adds an object known not to be on this clock yet (tweens made by `Tween`), skipping
    /// the search that keeps entries unique.
    void addUnique(std::shared_ptr<IAnimatable> object);

  private:
    void listenForDisposes();
    void advanceOneFrame();
    void compact();
    void release(std::shared_ptr<IAnimatable>& slot);

    std::vector<std::shared_ptr<IAnimatable>> mObjects;
    // Objects removed while the clock advances stay alive here until the frame ends.
    std::vector<std::shared_ptr<IAnimatable>> mRemovedDuringAdvance;
    FrameAccumulator mFrames;
    std::int64_t mFrameCount = 0;
    size_t mAdvancingIndex = SIZE_MAX;
    bool mAdvancing = false;
    bool mHasHoles = false;
    int mDisposeObserver = 0;
};

}  // namespace platform
