#pragma once

#include <vector>

#include "platform/events/Event.hpp"
#include "platform/events/Touch.hpp"

namespace platform {

/// A bubbling event carrying the touches that changed (and the others that are down).
class TouchEvent : public Event {
  public:
    static constexpr const char* TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches);

    const std::vector<Touch>& touches() const { return mTouches; }
    /// Touches whose target is the object or below it, optionally of one phase.
    std::vector<const Touch*> getTouches(const DisplayObject* target, const char* phase = nullptr) const;
    /// The first such touch, or none.
    const Touch* getTouch(const DisplayObject* target, const char* phase = nullptr) const;
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

  private:
    std::vector<Touch> mTouches;
};

}  // namespace platform
