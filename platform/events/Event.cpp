/*
 * Stores an event's type, bubbling flag and data; dispatching sets the targets.
 */
#include "platform/events/Event.hpp"

#include <utility>

namespace platform {

Event::Event(std::string type, bool bubbles, std::any data)
    : mType(std::move(type)), mBubbles(bubbles), mData(std::move(data)) {}

}  // namespace platform
