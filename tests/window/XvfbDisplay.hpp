#pragma once

#include <sys/types.h>

#include <string>

namespace windowtest {

/// A virtual X server of the test's own, on a display number the server picks itself among
/// the free ones, so that no test ever draws on the user's display. Stopped when destroyed.
class XvfbDisplay {
  public:
    XvfbDisplay() = default;
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// Starts the server with one screen of the size given; false with the reason in `why`
    /// when there is no Xvfb or it does not come up within `seconds`.
    bool start(int width, int height, double seconds, std::string& why);
    /// ":N", for DISPLAY.
    const std::string& name() const { return mName; }

  private:
    pid_t mPid = -1;
    std::string mName;
};

}  // namespace windowtest
