#include "platform/display/MovieClip.hpp"

#include <algorithm>
#include <cmath>

#include "platform/events/Event.hpp"

namespace platform {

namespace {
// The playhead sits in frame floor(time * fps); the allowance keeps a time reached by adding
// 1/60 s steps on the frame it has arrived at.
constexpr double ALLOWANCE = 1e-9;
}  // namespace

MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()),
      mFrames(std::move(frames)),
      mFps(fps > 0 ? fps : 12) {}

void MovieClip::showFrame(int frame) {
    mCurrentFrame = frame;
    setTexture(mFrames[mCurrentFrame]);
}

void MovieClip::setCurrentFrame(int frame) {
    if (mFrames.empty()) return;
    showFrame(std::clamp(frame, 0, numFrames() - 1));
    mCurrentTime = mCurrentFrame / mFps;
}

void MovieClip::setFps(double fps) {
    if (!(fps > 0)) return;
    mCurrentTime = mCurrentTime * mFps / fps;
    mFps = fps;
}

double MovieClip::totalTime() const {
    return numFrames() / mFps;
}

bool MovieClip::isComplete() const {
    return !mLoop && !mFrames.empty() && mCurrentTime >= totalTime() - ALLOWANCE;
}

void MovieClip::play() {
    if (isComplete()) setCurrentFrame(0);
    mPlaying = true;
}

void MovieClip::stop() {
    mPlaying = false;
    setCurrentFrame(0);
}

void MovieClip::nextFrame() {
    if (mFrames.empty()) return;
    setCurrentFrame((mCurrentFrame + 1) % numFrames());
}

void MovieClip::advanceTime(double seconds) {
    if (!mPlaying || mFrames.empty() || !(seconds > 0) || isComplete()) return;
    auto guard = self();
    const double total = totalTime();
    mCurrentTime += seconds;
    if (mCurrentTime < total - ALLOWANCE) {
        int frame = std::min(numFrames() - 1, int(std::floor(mCurrentTime * mFps + ALLOWANCE)));
        if (frame != mCurrentFrame) showFrame(frame);
        return;
    }
    // The playhead passed the end of the last frame.
    double overshoot = std::max(0.0, mCurrentTime - total);
    if (mLoop) {
        mCurrentTime = std::fmod(overshoot, total);
        showFrame(std::min(numFrames() - 1, int(std::floor(mCurrentTime * mFps + ALLOWANCE))));
    } else {
        mCurrentTime = total;
        if (mCurrentFrame != numFrames() - 1) showFrame(numFrames() - 1);
    }
    // A handler may stop, rewind or change the clip; what it does stands.
    dispatchEventWith(Event::COMPLETE);
}

}  // namespace platform
