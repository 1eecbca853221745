/*
 * Carries touches in a bubbling event and picks them out by target and phase.
 */
#include "platform/events/TouchEvent.hpp"

#include <cstring>

namespace platform {

TouchEvent::TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), mTouches(std::move(touches)) {}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, const char* phase) const {
    std::vector<const Touch*> result;
    for (const Touch& t : mTouches) {
        // Compares text, not addresses; a null phase accepts every phase.
        if (phase && t.phase != phase) continue;
        // The pointers refer to this event's own list, so they must not outlive it.
        if (t.isTouching(target)) result.push_back(&t);
    }
    return result;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, const char* phase) const {
    for (const Touch& t : mTouches) {
        if (phase && t.phase != phase) continue;
        if (t.isTouching(target)) return &t;
    }
    return nullptr;
}

}  // namespace platform
