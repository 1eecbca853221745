#pragma once

#include <cstdint>

#include "server/ServerClock.hpp"
#include "server/arena/ArenaRules.hpp"

namespace server {

/// The ranking week a time falls in: weeks close on Thursday 01:00 server local time.
struct ArenaWeek {
    static std::int64_t of(const ServerClock& clock, std::int64_t seconds) {
        return ArenaRules::weekOfShiftedDay(clock.dayOf(seconds - ArenaRules::WEEK_CLOSE_OFFSET));
    }
};

}  // namespace server
