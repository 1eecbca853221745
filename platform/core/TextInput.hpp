#pragma once

namespace platform {

/// Whether a native text field holds the keyboard focus: the window backend turns the
/// desktop's text input (keyboard layouts and input methods) on while it does.
class TextInput {
  public:
    static void setWanted(bool on);
    static bool wanted();
};

}  // namespace platform
