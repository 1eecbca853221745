#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace windowtest {

/// Pixels of a window or a PNG, 0xRRGGBB a pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

/// Drives one top-level window of an X display as a player would, through the server's input
/// test extension: the pointer moves and clicks and the keyboard types as if a mouse and a
/// keyboard were plugged in, so the window gets what it gets on a desktop. Reads the window's
/// pixels back from the server.
class WindowDriver {
  public:
    WindowDriver() = default;
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    /// Connects to `display`; false with the reason when it cannot, or lacks the extension.
    bool connect(const std::string& display, std::string& why);
    /// Finds the mapped top-level window of the process `pid` (its _NET_WM_PID) and gives it
    /// the keyboard focus.
    bool attach(pid_t pid, std::string& why);
    int width() const { return mWidth; }
    int height() const { return mHeight; }

    /// Pointer and buttons, in window pixels.
    void moveTo(int x, int y);
    void press();
    void release();
    /// Presses or releases the key of an X keysym (XK_Escape, XK_BackSpace, 'a' ...).
    void key(unsigned long keysym, bool down);
    /// The keysym of a printable ASCII character and whether it takes Shift; 0 when the
    /// keyboard map has no key for it.
    unsigned long keysymOf(char c, bool& shift) const;
    /// Waits until the server has handled everything sent.
    void sync();
    /// The window's pixels as the server holds them now.
    Picture capture();

  private:
    void* mDisplay = nullptr;
    unsigned long mWindow = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mLeft = 0;
    int mTop = 0;
};

}  // namespace windowtest
