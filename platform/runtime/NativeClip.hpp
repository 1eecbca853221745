#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/runtime/NativeNode.hpp"

namespace platform {

/// A clip of still frames drawn in an editor; frames count from 1. Each frame may carry
/// its own offset (the frame's registration point).
class NativeClip : public NativeNode {
  public:
    struct Frame {
        TexturePtr texture;
        double offsetX = 0, offsetY = 0;
    };
    explicit NativeClip(std::vector<Frame> frames) : mFrames(std::move(frames)) {}
    static std::shared_ptr<NativeClip> create(std::vector<Frame> frames) {
        return std::make_shared<NativeClip>(std::move(frames));
    }

    int totalFrames() const { return static_cast<int>(mFrames.size()); }
    int currentFrame() const { return mCurrent; }
    /// Shows a frame; a number outside 1..totalFrames is clamped.
    void gotoAndStop(int frame);
    bool smoothing = true;

  protected:
    void drawSelf(NativeCanvas& canvas, double ox, double oy, double sx, double sy, double alpha) override;
    std::optional<Rectangle> selfBounds() const override;

  private:
    std::vector<Frame> mFrames;
    int mCurrent = 1;
};

}  // namespace platform
