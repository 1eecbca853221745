#pragma once

#include <memory>
#include <string>

#include "platform/geom/Point.hpp"

namespace platform {

class DisplayObject;

/// Touch phases, as short strings.
struct TouchPhase {
    static constexpr const char* HOVER = "hover";
    static constexpr const char* BEGAN = "began";
    static constexpr const char* MOVED = "moved";
    static constexpr const char* STATIONARY = "stationary";
    static constexpr const char* ENDED = "ended";
};

/// One finger (or the mouse) on the stage. The target is the object hit when the touch began;
/// it keeps receiving the touch until it ends, wherever the finger goes.
struct Touch {
    int id = 0;
    std::string phase = TouchPhase::BEGAN;
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    int tapCount = 1;
    double timestamp = 0;
    /// Set on the last report of a touch that ended because the app lost focus, not because the
    /// finger was lifted: nothing should be done for it (a button is let go without triggering).
    bool cancelled = false;
    std::weak_ptr<DisplayObject> target;

    DisplayObject* targetObject() const;
    /// The position in the space of an object (none = the stage).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    /// The movement since the last report, in the space of an object.
    Point getMovement(const DisplayObject* space) const;
    /// True when the touch's target is the object or lies below it.
    bool isTouching(const DisplayObject* object) const;
};

}  // namespace platform
