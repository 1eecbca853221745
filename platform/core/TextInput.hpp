#pragma once

#include "platform/geom/Rectangle.hpp"

namespace platform {

/// Whether a native text field holds the keyboard focus: the window backend turns the
/// desktop's text input (keyboard layouts and input methods) on while it does.
class TextInput {
  public:
    /// `area`: where the field stands, in output pixels, for the input method's candidate list.
    static void setWanted(bool on, const Rectangle& area = {});
    static bool wanted();
    static const Rectangle& area();
};

}  // namespace platform
