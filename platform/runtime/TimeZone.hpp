#pragma once

#include <cstdint>

namespace platform {

/// A moment in the device's time zone. month 1 to 12, day 1 to 31,
/// weekday 0 (Sunday) to 6 (Saturday).
struct LocalTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;
};

/// UTC epoch seconds to the device's local calendar (the TZ environment, else the system zone).
LocalTime toLocal(std::int64_t epochSeconds);
/// Local calendar time back to epoch seconds; the zone's rules decide whether daylight
/// saving applies, the weekday is ignored, and out-of-range fields roll over
/// (day 32 is the first of the next month).
std::int64_t fromLocal(const LocalTime& local);
/// Seconds east of UTC of the device's zone at that moment.
std::int64_t utcOffsetSeconds(std::int64_t epochSeconds);
/// Re-reads the zone after TZ changed (tests set TZ with setenv).
void reloadTimeZone();

}  // namespace platform
