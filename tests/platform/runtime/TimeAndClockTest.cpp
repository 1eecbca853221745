/*
 * Checks local time conversion in named zones and the app clock with a hand-driven source. Both
 * rest on process-wide state, so ZoneGuard restores TZ and the clock test resets the source
 * itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/runtime/AppClock.hpp"
#include "platform/runtime/TimeZone.hpp"

namespace {

class ZoneGuard {
  public:
    explicit ZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) mOld = old, mHadOld = true;
        setenv("TZ", zone, 1);
        // The zone is not picked up from the variable by itself; changing TZ needs a reload, here
        // and on restore.
        platform::reloadTimeZone();
    }
    ~ZoneGuard() {
        if (mHadOld)
            setenv("TZ", mOld.c_str(), 1);
        else
            unsetenv("TZ");
        platform::reloadTimeZone();
    }

  private:
    std::string mOld;
    // Tells an unset TZ from one set to an empty string.
    bool mHadOld = false;
};

TEST(TimeZone, SeoulIsNineHoursAhead) {
    ZoneGuard zone("Asia/Seoul");
    // 2024-06-05 16:00:00 UTC is Thursday 01:00 in Seoul.
    auto local = platform::toLocal(1717603200);
    EXPECT_EQ(local.year, 2024);
    EXPECT_EQ(local.month, 6);
    EXPECT_EQ(local.day, 6);
    EXPECT_EQ(local.hour, 1);
    EXPECT_EQ(local.minute, 0);
    EXPECT_EQ(local.weekday, 4);
    EXPECT_EQ(platform::utcOffsetSeconds(1717603200), 9 * 3600);
    EXPECT_EQ(platform::fromLocal(local), 1717603200);
}

TEST(TimeZone, DaylightSavingIsDecidedByTheCalendar) {
    ZoneGuard zone("Europe/Berlin");
    platform::LocalTime winter{2024, 1, 15, 12, 0, 0, 0};
    platform::LocalTime summer{2024, 7, 15, 12, 0, 0, 0};
    EXPECT_EQ(platform::fromLocal(winter), 1705316400);  // 11:00 UTC
    EXPECT_EQ(platform::fromLocal(summer), 1721037600);  // 10:00 UTC
    // Day 32 of January rolls over to 1 February instead of failing.
    platform::LocalTime rolled{2024, 1, 32, 0, 0, 0, 0};
    EXPECT_EQ(platform::toLocal(platform::fromLocal(rolled)).month, 2);
}

TEST(AppClock, TestsStepTheClockByHand) {
    std::int64_t now = 0;
    // The source refers to the local variable now, so it must be reset before the test returns.
    platform::AppClock::setSourceForTests([&now] { return now; });
    EXPECT_EQ(platform::AppClock::millisSinceStart(), 0);
    now = 1400;
    EXPECT_EQ(platform::AppClock::millisSinceStart(), 1400);
    platform::AppClock::reset();
    // After reset() the real clock counts from a new start, so the reading is small again.
    auto real = platform::AppClock::millisSinceStart();
    EXPECT_GE(real, 0);
    EXPECT_LT(real, 1000);
}

}  // namespace
