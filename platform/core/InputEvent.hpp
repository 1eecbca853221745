#pragma once

#include <string>

namespace platform {

/// What a backend reports from the outside world, in output pixels.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        Quit,
        Deactivate,
        Activate,
        Resize,
        /// Text typed into the focused native field, UTF-8 (`text`).
        TextInput,
        /// The input method's composition still being typed (Korean, Japanese), UTF-8 (`text`);
        /// empty when it ends.
        TextEditing
    };
    Kind kind = Kind::PointerMove;
    int id = 0;  // finger or mouse
    double x = 0;
    double y = 0;
    int keyCode = 0;
    /// Set for pointer events whose coordinates are already in stage units (scripts, tests).
    bool inStageUnits = false;
    std::string text;
};

}  // namespace platform
