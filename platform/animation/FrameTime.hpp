#pragma once

#include <cmath>
#include <cstdint>

namespace platform {

/// The clock's unit: whole display frames of 1/60 s. Seconds are turned into frames once,
/// never by summing 1/60 in floating point, so that 0.5 s is always frame 30.
struct FrameTime {
    static constexpr int FPS = 60;
    static constexpr double FRAME = 1.0 / FPS;

    /// The first frame at or after a span has passed: 0.1 s -> 6, 0.5 s -> 30, 1.1 s -> 66.
    /// The small allowance keeps 0.1 * 60 = 6.0000000000000009 on frame 6.
    static std::int64_t framesFor(double seconds) {
        if (!(seconds > 0)) return 0;
        return static_cast<std::int64_t>(std::ceil(seconds * FPS - 1e-6));
    }
};
}  // namespace platform
