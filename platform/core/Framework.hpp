#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Backend.hpp"
#include "platform/core/TouchProcessor.hpp"
#include "platform/display/Stage.hpp"

namespace platform {

class Painter;
class Juggler;

/// The display framework: a stage, a backend and the frame loop. One frame is: the animation
/// clock (tweens, delayed calls, clips, particles), input, enter-frame events, the animators,
/// then drawing. Time moves in whole frames of 1/60 s; headless, frames are stepped by hand
/// with `advanceFrame`. The clock runs first so that whatever a frame's handlers schedule
/// waits whole frames from that frame: a 0.1 s delayed call made now fires six frames later.
class Framework {
  public:
    static constexpr int FPS = 60;
    static constexpr double FRAME_TIME = 1.0 / FPS;

    Framework(std::unique_ptr<Backend> backend, int stageWidth, int stageHeight);
    ~Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    /// The framework of this process, or none.
    static Framework* current();

    Stage& stage() { return *mStage; }
    const StagePtr& stagePtr() const { return mStage; }
    Backend& backend() { return *mBackend; }
    Painter& painter() { return mBackend->painter(); }
    TouchProcessor& touches() { return mTouches; }
    /// The default animation clock, advanced once per running frame (`Juggler::defaultJuggler()`
    /// while this framework lives).
    Juggler& juggler() { return *mJuggler; }

    /// Runs one frame. A stopped framework still takes input and draws, but sends no
    /// enter-frame events and advances neither the clock nor the animators.
    void advanceFrame();
    /// Runs frames in real time at 60 per second until `quit` is asked.
    void runRealtime();
    /// Draws the stage now (headless frames draw only when asked, or when `setDrawEveryFrame`).
    void render();
    void setDrawEveryFrame(bool on) { mDrawEveryFrame = on; }
    /// Writes the stage as drawn now as a PNG.
    bool snapshot(const std::filesystem::path& path);

    void start() { mRunning = true; }
    void stop() { mRunning = false; }
    bool isRunning() const { return mRunning; }
    void requestQuit() { mQuitRequested = true; }
    bool quitRequested() const { return mQuitRequested; }
    std::int64_t frameCount() const { return mFrameCount; }

    /// Something advanced once per running frame with the frame time (the animation clock).
    int addAnimator(std::function<void(double)> animator);
    void removeAnimator(int id);
    /// Something drawn above the stage (the runtime's native layer).
    int addOverlay(std::function<void(Painter&)> overlay);
    void removeOverlay(int id);
    /// Hears quit, deactivate, activate and resize reports before the framework acts on them.
    void setSystemEventHandler(std::function<void(const InputEvent&)> handler) {
        mSystemHandler = std::move(handler);
    }

    /// Feeds input as if it came from the backend.
    void inject(const InputEvent& event);
    /// Converts output pixels to stage units.
    Point pixelsToStage(double x, double y) const;

  private:
    void handle(const InputEvent& event);

    // The clock outlives the stage, whose disposal cancels tweens on it.
    std::unique_ptr<Juggler> mJuggler;
    std::unique_ptr<Backend> mBackend;
    StagePtr mStage;
    TouchProcessor mTouches;
    std::vector<InputEvent> mPending;
    std::map<int, std::function<void(double)>> mAnimators;
    std::map<int, std::function<void(Painter&)>> mOverlays;
    std::function<void(const InputEvent&)> mSystemHandler;
    int mNextId = 1;
    std::int64_t mFrameCount = 0;
    bool mRunning = true;
    bool mQuitRequested = false;
    bool mDrawEveryFrame;
    bool mDrawnThisFrame = false;
};

}  // namespace platform
