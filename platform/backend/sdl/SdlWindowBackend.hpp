#pragma once

#include <memory>
#include <string>

#include "platform/core/Backend.hpp"
#include "platform/render/NativeHandles.hpp"

namespace platform {

/// A resizable desktop window. Uses the hardware renderer where there is one, else software.
/// Mouse and touch become touches; Escape and the platform back key become the back key.
class SdlWindowBackend : public Backend {
  public:
    /// Stops with a clear message when no window or renderer can be made.
    SdlWindowBackend(const std::string& title, int width, int height);
    ~SdlWindowBackend() override;

    Painter& painter() override { return *mPainter; }
    void pollInput(std::vector<InputEvent>& out) override;
    void present() override;
    bool writePng(const std::filesystem::path& path) override;
    bool isHeadless() const override { return false; }
    int outputWidth() const override;
    int outputHeight() const override;
    void setKeepAwake(bool on) override;
    bool openUrl(const std::string& url) override;

  private:
    NativeWindow mWindow = nullptr;
    NativeRenderer mRenderer = nullptr;
    std::unique_ptr<Painter> mPainter;
    // SDL starts text input with the video system on desktops; the first poll stops it.
    bool mTextInput = true;
};

}  // namespace platform
