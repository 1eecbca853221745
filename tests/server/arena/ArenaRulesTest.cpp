/*
 * Checks the arena's arithmetic directly, with no server running. The first tests cover how a
 * battle changes a standing, which stage the cleared difficulties open, and how much gold a battle
 * may pay at most. The rest cover the numbering of arena weeks, which change on Thursday at one
 * o'clock local time.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "server/ServerClock.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/arena/ArenaWeek.hpp"

namespace server {
namespace {

using Standing = ArenaRules::Standing;

// Wins and losses keep the initial values of Standing. The cases expect 1 after a single battle,
// so they rely on both starting at 0.
Standing standing(int tier, int score, int mmr = 1000, int streak = 0) {
    Standing s;
    s.tier = tier;
    s.score = score;
    s.mmr = mmr;
    s.streak = streak;
    return s;
}

// An even win adds 20 score and 25 rating, and each tier of difference moves both by 5. Four tiers
// below would leave a step of 0, so the least step of 5 applies: 40 becomes 45. A loss takes 15
// score and 20 rating. At 90 a win reaches 110, which promotes and drops the surplus, while 10
// less 15 falls below 0 and demotes to 70.
TEST(ArenaRules, ABattleMovesScoreRatingRecordAndStreak) {
    struct Case {
        Standing before;
        int diff;
        bool won;
        int tier, score, mmr, win, lose, streak;
    };
    const Case cases[] = {
        {standing(1, 40, 1000, 2), 0, true, 1, 60, 1025, 1, 0, 3},   // an even win
        {standing(1, 40, 1000, 2), 2, true, 1, 70, 1035, 1, 0, 3},   // two tiers above pays more
        {standing(1, 40, 1000, 2), -4, true, 1, 45, 1005, 1, 0, 3},  // far below: the least step
        {standing(1, 40, 1000, 2), 0, false, 1, 25, 980, 0, 1, 0},   // a loss ends the streak
        {standing(1, 90, 1000), 0, true, 2, 0, 1025, 1, 0, 1},       // promotion starts at 0
        {standing(4, 990, 1000), 0, true, 4, 1010, 1025, 1, 0, 1},   // Master keeps counting
        {standing(2, 10, 1000), 0, false, 1, 70, 980, 0, 1, 0},      // demotion
        {standing(0, 10, 10), 0, false, 0, 0, 0, 0, 1, 0},           // Bronze and the rating floor
    };
    for (const Case& c : cases) {
        const Standing after = ArenaRules::afterBattle(c.before, c.diff, c.won);
        EXPECT_EQ(after.tier, c.tier) << c.before.score << " " << c.diff << " " << c.won;
        EXPECT_EQ(after.score, c.score) << c.before.score << " " << c.diff << " " << c.won;
        EXPECT_EQ(after.mmr, c.mmr) << c.before.score << " " << c.diff << " " << c.won;
        EXPECT_EQ(after.win, c.win);
        EXPECT_EQ(after.lose, c.lose);
        EXPECT_EQ(after.streak, c.streak);
    }
}

// The digits come in threes, one for each difficulty of a stage, and counting stops at the first
// gap. Five leading ones open only stage 1, six open stage 2 and thirteen open stage 4. The
// sixteenth digit opens nothing more, so the result ends at 5.
TEST(ArenaRules, AStageOpensOnceTheThreeDifficultiesBeforeItAreCleared) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"0000000000000000", 0}, {"", 0},
        {"1100000000000000", 0}, {"0111111111111111", 0},
        {"1110000000000000", 1}, {"1111101110000000", 1},
        {"1111110000000000", 2}, {"1111111111111000", 4},
        {"1111111111111110", 5}, {"1111111111111111", 5},
    };
    for (const auto& [clears, stage] : cases)
        EXPECT_EQ(ArenaRules::furthestOpenStage(clears), stage) << clears;
    // Stage A very hard (360 gold) and F (4200) for D0001, with the top VIP bonus.
    EXPECT_EQ(ArenaRules::stageCeiling("D0001", 0, true).gold, 423);
    // Stage 5 is the last one, and the form without a stage gives that stage's ceiling.
    EXPECT_EQ(ArenaRules::stageCeiling("D0001", 5, true).gold, ArenaRules::stageCeiling("D0001", true).gold);
    EXPECT_LT(ArenaRules::stageCeiling("D0001", 0, false).gold, 50) << "a loss pays a tenth";
}

TEST(ArenaRules, RewardCeilingsCoverTheBestBattleAndRefuseMore) {
    // Stage F, very hard, with D0008 (factor 2) at the top VIP level (17 % gold): ceil(8400 x 1.17).
    const auto stage = ArenaRules::stageCeiling("D0008", true);
    // 8400 x 1.17 is exactly 9828. The lower bound lets the best honest battle through, and the
    // upper one keeps the margin above it below 12 gold.
    EXPECT_GE(stage.gold, 9828);
    EXPECT_LT(stage.gold, 9840);
    EXPECT_LT(ArenaRules::stageCeiling("D0001", true).gold, stage.gold);
    // Master against nobody above, top streak: 2000 x 1.5 x 1.17.
    const auto master = ArenaRules::arenaCeiling(4, 0, true);
    EXPECT_GE(master.gold, 3510);
    EXPECT_LT(master.gold, 3520);
    // The second argument is the difference in tiers, and an opponent four tiers above raises the
    // ceiling.
    EXPECT_GT(ArenaRules::arenaCeiling(0, 4, true).gold, ArenaRules::arenaCeiling(0, 0, true).gold);
    EXPECT_LT(ArenaRules::arenaCeiling(4, 0, false).gold, master.gold / 5);
}

// Goes through mktime, so the given hour is the machine's local wall clock and not UTC. The tm
// fields count years from 1900 and months from 0.
std::int64_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime find out whether summer time applies on that date.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

// Weeks are compared only with each other, so the test does not depend on the number a week
// happens to have.
TEST(ArenaWeek, TheWeekClosesOnThursdayOneOClockAcrossTheYearEnd) {
    const ServerClock clock([] { return std::int64_t{0}; });
    // 31 December 2026 is a Thursday.
    const auto before = ArenaWeek::of(clock, localTime(2026, 12, 31, 0, 59, 59));
    const auto after = ArenaWeek::of(clock, localTime(2026, 12, 31, 1, 0, 0));
    EXPECT_EQ(after, before + 1);
    // One o'clock on the 24th is the first second of the week whose last second is 00:59:59 on the
    // 31st.
    EXPECT_EQ(ArenaWeek::of(clock, localTime(2026, 12, 24, 1, 0, 0)), before);
    // The new year does not start a new week or restart the count.
    EXPECT_EQ(ArenaWeek::of(clock, localTime(2027, 1, 1, 12, 0, 0)), after);
    EXPECT_EQ(ArenaWeek::of(clock, localTime(2027, 1, 7, 0, 59, 59)), after);
    EXPECT_EQ(ArenaWeek::of(clock, localTime(2027, 1, 7, 1, 0, 0)), after + 1);
}

// Plain integer division rounds towards zero, which would put day -1 into week 0 and day -8 into
// week -1. Rounding down keeps each week seven days long on both sides of day 0.
TEST(ArenaWeek, WeeksBeforeTheEpochFloor) {
    EXPECT_EQ(ArenaRules::weekOfShiftedDay(0), 0);
    EXPECT_EQ(ArenaRules::weekOfShiftedDay(6), 0);
    EXPECT_EQ(ArenaRules::weekOfShiftedDay(7), 1);
    EXPECT_EQ(ArenaRules::weekOfShiftedDay(-1), -1);
    EXPECT_EQ(ArenaRules::weekOfShiftedDay(-7), -1);
    EXPECT_EQ(ArenaRules::weekOfShiftedDay(-8), -2);
}

}  // namespace
}  // namespace server
