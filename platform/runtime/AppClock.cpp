/*
 * Reads milliseconds from one shared state: an installed source if there is one, otherwise the
 * steady clock's distance from a start point. That point is set when the state is first used and
 * again by reset, which also drops the source.
 */
#include "platform/runtime/AppClock.hpp"
#include "platform/base/GlobalState.hpp"

#include <chrono>

namespace platform {

namespace {

struct ClockState {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::function<std::int64_t()> source;
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

std::int64_t AppClock::millisSinceStart() {
    ClockState& s = state();
    if (s.source) return s.source();
    auto elapsed = std::chrono::steady_clock::now() - s.start;
    // The cast truncates, so 1.9 ms reads as 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void AppClock::setSourceForTests(std::function<std::int64_t()> source) {
    state().source = std::move(source);
}

void AppClock::reset() {
    ClockState& s = state();
    s.source = nullptr;
    s.start = std::chrono::steady_clock::now();
}

namespace {
// Back on the steady clock, counting from now.
const GlobalState::Registration CLOCK_STATE{"AppClock", GlobalState::Layer::SLOTS, [] { AppClock::reset(); }};
}  // namespace

}  // namespace platform
