#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/InputEvent.hpp"

namespace platform {

class Painter;

/// Where frames are drawn and input comes from: a window, or a headless surface.
class Backend {
  public:
    virtual ~Backend() = default;
    /// Draws into this backend's output; it lives as long as the backend.
    virtual Painter& painter() = 0;
    /// Appends what happened since the last call.
    virtual void pollInput(std::vector<InputEvent>& out) = 0;
    /// Shows the frame just drawn.
    virtual void present() = 0;
    /// Writes the last drawn frame as a PNG; false when it cannot be written.
    virtual bool writePng(const std::filesystem::path& path) = 0;
    virtual bool isHeadless() const = 0;
    /// Output size in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;
    /// Keeps the screen awake (a window asks the desktop not to blank; headless ignores it).
    virtual void setKeepAwake(bool) {}
    /// Opens a link in the system's browser or store; false where there is none (headless).
    virtual bool openUrl(const std::string&) { return false; }
};

}  // namespace platform
