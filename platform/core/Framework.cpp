/*
 * Ties stage, backend, touches and clock into a loop of fixed steps. `advanceFrame` collects input
 * and passes it through `handle`, which routes it to the touches, the stage or the system handler.
 * Time is counted in frames and not read from the wall clock, so a slow frame does not lengthen
 * its step; `runRealtime` only decides when the next step is run.
 */
#include "platform/core/Framework.hpp"

#include <chrono>
#include <thread>

#include "platform/animation/Juggler.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

namespace {
// Points at the framework made last, without owning it; the destruction of an older one leaves it
// alone.
Framework* gCurrent = nullptr;
}

Framework::Framework(std::unique_ptr<Backend> backend, int stageWidth, int stageHeight)
    : mJuggler(std::make_unique<Juggler>()),
      mBackend(std::move(backend)),
      mStage(std::make_shared<Stage>(stageWidth, stageHeight)),
      mTouches(*mStage),
      mDrawEveryFrame(!mBackend->isHeadless()) {
    gCurrent = this;
    Juggler::setDefault(mJuggler.get());
}

Framework::~Framework() {
    if (gCurrent == this) gCurrent = nullptr;
    // Disposal can still cancel tweens, so the default juggler is unset only afterwards.
    mStage->dispose();
    if (&Juggler::defaultJuggler() == mJuggler.get()) Juggler::setDefault(nullptr);
}

Framework* Framework::current() {
    return gCurrent;
}

int Framework::addAnimator(std::function<void(double)> animator) {
    // Animators and overlays share this counter, so an id is never in both maps. Ids only grow and
    // the maps are sorted by id, so both run in the order they were added.
    int id = mNextId++;
    mAnimators[id] = std::move(animator);
    return id;
}

void Framework::removeAnimator(int id) {
    mAnimators.erase(id);
}

int Framework::addOverlay(std::function<void(Painter&)> overlay) {
    int id = mNextId++;
    mOverlays[id] = std::move(overlay);
    return id;
}

void Framework::removeOverlay(int id) {
    mOverlays.erase(id);
}

void Framework::inject(const InputEvent& event) {
    mPending.push_back(event);
}

Point Framework::pixelsToStage(double x, double y) const {
    // Measured from the output as it is now, letterboxed the way the painter draws it: headless
    // frames may not have been drawn yet, and a window may have been resized since the last one.
    double sx = double(mBackend->outputWidth()) / mStage->stageWidth();
    double sy = double(mBackend->outputHeight()) / mStage->stageHeight();
    // The smaller scale fits the whole stage. For a 1000x600 output and a 480x320 stage, s =
    // min(2.083, 1.875) = 1.875, the picture is 900 wide and ox = 50, so pixel x = 500 becomes
    // (500 - 50) / 1.875 = 240.
    double s = std::min(sx, sy);
    // An output without size has no scale to divide by, so the point is returned unchanged.
    if (s <= 0) return {x, y};
    double ox = std::floor((mBackend->outputWidth() - mStage->stageWidth() * s) / 2);
    double oy = std::floor((mBackend->outputHeight() - mStage->stageHeight() * s) / 2);
    return {(x - ox) / s, (y - oy) / s};
}

void Framework::handle(const InputEvent& event) {
    // Events handled in the same frame share one time; at frame 120 it is 2.0 seconds.
    double now = double(mFrameCount) * FRAME_TIME;
    auto stagePoint = [&] {
        return event.inStageUnits ? Point{event.x, event.y} : pixelsToStage(event.x, event.y);
    };
    switch (event.kind) {
        case InputEvent::Kind::PointerDown: {
            Point p = stagePoint();
            mTouches.begin(event.id, p.x, p.y, now);
            break;
        }
        case InputEvent::Kind::PointerMove: {
            Point p = stagePoint();
            mTouches.move(event.id, p.x, p.y, now);
            break;
        }
        case InputEvent::Kind::PointerUp: {
            Point p = stagePoint();
            mTouches.end(event.id, p.x, p.y, now);
            break;
        }
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp: {
            KeyboardEvent key(
                event.kind == InputEvent::Kind::KeyDown ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP,
                event.keyCode);
            mStage->dispatchEvent(key);
            // On the phones an unhandled back key leaves the app; the runtime may decide otherwise.
            bool unhandledBack = event.kind == InputEvent::Kind::KeyDown &&
                                 event.keyCode == KeyboardEvent::BACK && !key.isDefaultPrevented();
            if (unhandledBack) {
                if (mSystemHandler)
                    mSystemHandler(event);
                else
                    mQuitRequested = true;
            }
            break;
        }
        case InputEvent::Kind::Quit:
            // The handler hears of the quit but cannot stop it, unlike an unhandled back key,
            // where a set handler decides.
            if (mSystemHandler) mSystemHandler(event);
            mQuitRequested = true;
            break;
        case InputEvent::Kind::Deactivate:
            // The release of a touch may never arrive while the window is inactive, so open
            // touches are cancelled here.
            mTouches.cancelAll(now);
            if (mSystemHandler) mSystemHandler(event);
            break;
        case InputEvent::Kind::TextInput:
        case InputEvent::Kind::TextEditing:
            // Typing belongs to the runtime's native text fields, never to the stage.
            break;
        case InputEvent::Kind::Activate:
        case InputEvent::Kind::Resize:
            if (mSystemHandler) mSystemHandler(event);
            break;
    }
}

void Framework::advanceFrame() {
    if (mRunning) mJuggler->advanceTime(FRAME_TIME);
    mBackend->pollInput(mPending);
    // Events injected by a handler go into the emptied `mPending` and wait for the next frame, so
    // the loop's own list never changes under it.
    auto pending = std::move(mPending);
    mPending.clear();
    for (const InputEvent& e : pending) handle(e);
    if (mRunning) {
        mStage->advanceTime(FRAME_TIME);
        // Animators may add or remove animators while they run.
        auto animators = mAnimators;
        // An animator removed earlier in this pass is skipped; one added now first runs next
        // frame.
        for (auto& [id, animator] : animators)
            if (mAnimators.count(id)) animator(FRAME_TIME);
    }
    ++mFrameCount;
    // The stage has moved on, so an earlier headless drawing no longer counts and `snapshot` must
    // draw again.
    mDrawnThisFrame = false;
    if (mDrawEveryFrame) {
        render();
        mBackend->present();
    }
}

void Framework::render() {
    painter().beginFrame(mStage->stageWidth(), mStage->stageHeight(), mStage->color());
    mStage->render(painter(), 1.0);
    for (auto& [id, overlay] : mOverlays) overlay(painter());
    mDrawnThisFrame = true;
}

bool Framework::snapshot(const std::filesystem::path& path) {
    if (!mDrawnThisFrame || !mBackend->isHeadless()) render();
    return mBackend->writePng(path);
}

void Framework::runRealtime() {
    using Clock = std::chrono::steady_clock;
    const auto framePeriod =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / FPS));
    auto due = Clock::now();
    while (!mQuitRequested) {
        auto now = Clock::now();
        // Catch up at most a few frames after a stall, then carry on from now.
        int steps = 0;
        while (now >= due && steps < 5) {
            advanceFrame();
            due += framePeriod;
            ++steps;
        }
        // After a stall of one second, five frames run and the other missed ones are dropped
        // instead of being raced through.
        if (steps == 5) due = now + framePeriod;
        // Sleep to half a millisecond before the frame is due; the loop catches the rest.
        auto wait = due - Clock::now() - std::chrono::microseconds(500);
        // With 10 ms left this sleeps 9.5 ms; with 1 ms or less it does not sleep and the loop
        // spins until the frame is due.
        if (wait > std::chrono::microseconds(500)) std::this_thread::sleep_for(wait);
    }
}

}  // namespace platform
