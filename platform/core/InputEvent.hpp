#pragma once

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
        Resize
    };
    Kind kind = Kind::PointerMove;
    int id = 0;  // finger or mouse
    double x = 0;
    double y = 0;
    int keyCode = 0;
    /// Set for pointer events whose coordinates are already in stage units (scripts, tests).
    bool inStageUnits = false;
};

}  // namespace platform
