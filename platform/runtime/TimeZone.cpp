/*
 * Converts between epoch seconds and local calendar fields through the C library, whose current
 * zone all these functions share.
 */
#include "platform/runtime/TimeZone.hpp"

#include <ctime>

namespace platform {

namespace {

std::tm localTm(std::int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

LocalTime toLocal(std::int64_t epochSeconds) {
    std::tm tm = localTm(epochSeconds);
    // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min,         tm.tm_sec,     tm.tm_wday};
}

std::int64_t fromLocal(const LocalTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative value makes mktime work out daylight saving; 0 would claim standard time even in
    // summer.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

std::int64_t utcOffsetSeconds(std::int64_t epochSeconds) {
    return localTm(epochSeconds).tm_gmtoff;
}

void reloadTimeZone() {
    tzset();
}

}  // namespace platform
