#pragma once

#include <memory>
#include <vector>

#include "platform/core/Backend.hpp"

/// Passes a window's or headless surface's input on unchanged and hands every pointer release,
/// in output pixels, and every key and typed text, to the runtime's native layer as well (the
/// exit popup and the text fields live there).
class NativeTouchBackend : public platform::Backend {
  public:
    explicit NativeTouchBackend(std::unique_ptr<platform::Backend> inner);

    platform::Backend& inner() { return *mInner; }

    platform::Painter& painter() override { return mInner->painter(); }
    void pollInput(std::vector<platform::InputEvent>& out) override;
    void present() override { mInner->present(); }
    bool writePng(const std::filesystem::path& path) override { return mInner->writePng(path); }
    bool isHeadless() const override { return mInner->isHeadless(); }
    int outputWidth() const override { return mInner->outputWidth(); }
    int outputHeight() const override { return mInner->outputHeight(); }
    void setKeepAwake(bool on) override { mInner->setKeepAwake(on); }

  private:
    std::unique_ptr<platform::Backend> mInner;
};
