#pragma once

#include <string>

namespace platform {

/// A named event of a skeleton with the default values its keys start from.
struct EventData {
    std::string name;
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
};

}  // namespace platform
