#pragma once

#include <vector>

#include "platform/animation/IAnimatable.hpp"
#include "platform/display/Image.hpp"

namespace platform {

/// An image that shows one of a list of frames, played at `fps` when it is on the animation
/// clock, or stepped by hand. A new clip is playing and looping. When the playhead passes the
/// end of the last frame the clip dispatches COMPLETE; a looping clip goes on from the first
/// frame, another one stays on its last frame until `play` starts it again from the first.
class MovieClip : public Image, public IAnimatable {
  public:
    explicit MovieClip(std::vector<TexturePtr> frames, double fps = 12);

    int numFrames() const { return static_cast<int>(mFrames.size()); }
    int currentFrame() const { return mCurrentFrame; }
    /// Shows a frame; an index outside the list is clamped to it. Playing goes on from there.
    void setCurrentFrame(int frame);
    double fps() const { return mFps; }
    /// Changing the rate while playing keeps the playhead's place within the current frame.
    void setFps(double fps);
    const std::vector<TexturePtr>& frames() const { return mFrames; }

    bool loop() const { return mLoop; }
    void setLoop(bool on) { mLoop = on; }
    bool isPlaying() const { return mPlaying; }
    /// Ran to its end without looping.
    bool isComplete() const;
    /// Seconds the whole sequence lasts.
    double totalTime() const;
    double currentTime() const { return mCurrentTime; }

    void play();
    void pause() { mPlaying = false; }
    /// Pauses and rewinds to the first frame.
    void stop();
    /// Shows the next frame (the first after the last), by hand.
    void nextFrame();

    void advanceTime(double seconds) override;

  protected:
    void showFrame(int frame);

    std::vector<TexturePtr> mFrames;
    int mCurrentFrame = 0;
    double mFps;
    double mCurrentTime = 0;
    bool mPlaying = true;
    bool mLoop = true;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
