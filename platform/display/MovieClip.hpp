#pragma once

#include <vector>

#include "platform/display/Image.hpp"

namespace platform {

/// An image that shows one of a list of frames. Playing on the animation clock comes
/// with the clip player; here a frame is picked by hand.
class MovieClip : public Image {
public:
    explicit MovieClip(std::vector<TexturePtr> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(mFrames.size()); }
    int currentFrame() const { return mCurrentFrame; }
    /// Shows a frame; an index outside the list is clamped to it.
    void setCurrentFrame(int frame);
    double fps() const { return mFps; }
    void setFps(double fps) { mFps = fps > 0 ? fps : mFps; }
    const std::vector<TexturePtr>& frames() const { return mFrames; }

protected:
    std::vector<TexturePtr> mFrames;
    int mCurrentFrame = 0;
    double mFps;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
