#pragma once

#include <memory>

#include "platform/core/Backend.hpp"
#include "platform/render/NativeHandles.hpp"

namespace platform {

/// A backend without a window: frames are drawn by the software renderer into a surface that
/// can be written as a PNG. Input is whatever was queued with `queue`.
class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width, int height);
    ~HeadlessBackend() override;

    Painter& painter() override { return *mPainter; }
    void pollInput(std::vector<InputEvent>& out) override;
    void present() override {}
    bool writePng(const std::filesystem::path& path) override;
    bool isHeadless() const override { return true; }
    int outputWidth() const override { return mWidth; }
    int outputHeight() const override { return mHeight; }

    void queue(const InputEvent& event) { mQueued.push_back(event); }
    /// The pixel at a point of the last drawn frame, as 0xAARRGGBB.
    unsigned pixelAt(int x, int y) const;

  private:
    int mWidth;
    int mHeight;
    NativeSurface mSurface = nullptr;
    NativeRenderer mRenderer = nullptr;
    std::unique_ptr<Painter> mPainter;
    std::vector<InputEvent> mQueued;
};

}  // namespace platform
