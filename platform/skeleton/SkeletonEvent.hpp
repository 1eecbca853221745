#pragma once

#include <string>

#include "platform/skeleton/EventData.hpp"

namespace platform {

/// One firing of a skeleton event: which event, where on the animation's time line, and the
/// values of this key (the event's defaults unless the key gives its own).
struct SkeletonEvent {
    const EventData* data = nullptr;
    double time = 0;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;

    const std::string& name() const { return data->name; }
};

}  // namespace platform
