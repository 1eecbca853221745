/*
 * Turns a replaceable source of seconds into server time, either the system clock or a frame
 * counter, and maps such times to local calendar days.
 */
#include "server/ServerClock.hpp"

#include <chrono>
#include <ctime>

namespace server {

ServerClock::ServerClock()
    : mSource([] {
          using namespace std::chrono;
          return static_cast<std::int64_t>(
              duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
      }) {}

ServerClock ServerClock::countingFrames(std::int64_t startSeconds, std::function<std::int64_t()> frames) {
    // Whole seconds only: 119 frames add 1 second, 120 add 2.
    return ServerClock(
        [startSeconds, frames = std::move(frames)] { return startSeconds + frames() / FRAMES_PER_SECOND; });
}

std::int64_t ServerClock::dayOf(std::int64_t seconds) const {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    // With the zone's offset added, local midnight falls on a multiple of 86400; -1 then gives day
    // -1, not 0.
    const std::int64_t shifted = seconds + static_cast<std::int64_t>(local.tm_gmtoff);
    // Floor division, so that times before the epoch fall on the right day too.
    return shifted >= 0 ? shifted / 86400 : -((-shifted + 86399) / 86400);
}

}  // namespace server
