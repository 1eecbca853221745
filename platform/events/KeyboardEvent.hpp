#pragma once

#include "platform/events/Event.hpp"

namespace platform {

/// A key press or release, dispatched on the stage. Handlers may prevent the default action
/// (the back key quits the app unless a handler prevents it).
class KeyboardEvent : public Event {
  public:
    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    /// Key codes as the phone runtimes number them.
    static constexpr int BACK = 0x01000016;
    static constexpr int ESCAPE = 27;
    static constexpr int MENU = 0x01000012;

    KeyboardEvent(const char* type, int keyCode) : Event(type, false), mKeyCode(keyCode) {}

    int keyCode() const { return mKeyCode; }
    void preventDefault() { mDefaultPrevented = true; }
    bool isDefaultPrevented() const { return mDefaultPrevented; }

  private:
    int mKeyCode;
    bool mDefaultPrevented = false;
};

}  // namespace platform
