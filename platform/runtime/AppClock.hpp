#pragma once

#include <cstdint>
#include <functional>

namespace platform {

/// Milliseconds on a monotonic clock since the app started (the phone runtime's
/// getTimer). Tests replace the source to step it by hand.
class AppClock {
  public:
    static std::int64_t millisSinceStart();
    /// Every later reading comes from the source, until reset.
    static void setSourceForTests(std::function<std::int64_t()> source);
    /// Back to the real clock, counting from now.
    static void reset();
};

}  // namespace platform
