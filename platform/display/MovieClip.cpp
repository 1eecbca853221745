#include "platform/display/MovieClip.hpp"

#include <algorithm>

namespace platform {

MovieClip::MovieClip(std::vector<TexturePtr> frames, double fps)
    : Image(frames.empty() ? nullptr : frames.front()), mFrames(std::move(frames)), mFps(fps > 0 ? fps : 12) {}

void MovieClip::setCurrentFrame(int frame) {
    if (mFrames.empty()) return;
    mCurrentFrame = std::clamp(frame, 0, numFrames() - 1);
    setTexture(mFrames[mCurrentFrame]);
}

}  // namespace platform
