#pragma once

#include <vector>

#include "platform/core/Backend.hpp"
#include "platform/render/NullPainter.hpp"

namespace platform {

/// A backend with no output at all: no window, no surface, no pixels. Its painter only counts
/// draws, so the game's logic runs at full speed (benchmarks, runs that take no snapshots).
/// Input is whatever was queued with `queue`.
class NullBackend : public Backend {
  public:
    NullBackend(int width, int height) : mPainter(width, height) {}

    Painter& painter() override { return mPainter; }
    void pollInput(std::vector<InputEvent>& out) override;
    void present() override {}
    /// There is no frame to write.
    bool writePng(const std::filesystem::path&) override { return false; }
    bool isHeadless() const override { return true; }
    int outputWidth() const override { return mPainter.outputWidth(); }
    int outputHeight() const override { return mPainter.outputHeight(); }

    void queue(const InputEvent& event) { mQueued.push_back(event); }
    const NullPainter& nullPainter() const { return mPainter; }

  private:
    NullPainter mPainter;
    std::vector<InputEvent> mQueued;
};

}  // namespace platform
