/*
 * Checks in on successive server days and compares the crystals, gold and energy with the server's
 * reward tables. The row of rewards has five places and starts again after the fifth, while the
 * count of days goes on. The tests set `now` to choose the day, and also cover a second check-in
 * on one day and an event that pays extra.
 */
#include "server/reward/RewardTables.hpp"
#include "tests/server/reward/RewardFixture.hpp"

namespace server::testing {
namespace {

using AttendActionTest = RewardFixture;
namespace t = reward_tables;

TEST_F(AttendActionTest, EachServerDayCountsOneDayAndPaysItsPlaceInTheRow) {
    // The test keeps its own running totals, so a wrong payment on one day also shows on the days
    // after it.
    std::int64_t jewel = balance("jewel");
    std::int64_t gold = balance("user_gold");
    std::int64_t energy = balance("user_energy");
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        json reply = attend();
        ASSERT_EQ(code(reply), "TRUE");
        const json& r = reply["result"];
        // Days count from 1 and places from 0. Day 5 takes place 4, day 6 starts again at place 0
        // and day 7 takes place 1.
        const std::int64_t today = t::ATTEND_ROW[static_cast<std::size_t>((day - 1) % 5)];
        EXPECT_EQ(r["attend_cnt"], day);
        EXPECT_EQ(r["show_jewel"], json(t::ATTEND_ROW));
        EXPECT_EQ(r["attend_jewel"], today);
        EXPECT_EQ(r["evt_jewel"], 0);
        jewel += today;
        EXPECT_EQ(r["jewel"], jewel);
        EXPECT_TRUE(r.contains("gold") && r.contains("energy"));
        EXPECT_EQ(balance("jewel"), jewel);
        // The tiles of the row's days 2 to 4 promise gold and energy beside the crystals.
        gold += t::ATTEND_EXTRA[static_cast<std::size_t>((day - 1) % 5)].gold;
        energy += t::ATTEND_EXTRA[static_cast<std::size_t>((day - 1) % 5)].energy;
        EXPECT_EQ(r["gold"], gold);
        EXPECT_EQ(r["energy"], energy);
        EXPECT_EQ(balance("user_gold"), gold);
        EXPECT_EQ(balance("user_energy"), energy);
        now += 86400;
    }
}

// What the client's tiles write as fixed texts, the server pays.
TEST(AttendTableTest, TheRowsGoldAndEnergyAreWhatTheTilesSay) {
    struct Row {
        std::int64_t gold, energy;
    };
    // The numbers are written out again on purpose: a comparison with the server's own table would
    // follow any change to it.
    constexpr Row TILES[] = {{0, 0}, {1000, 0}, {0, 100}, {0, 300}, {0, 0}};
    for (std::size_t place = 0; place < 5; ++place) {
        SCOPED_TRACE(place);
        EXPECT_EQ(t::ATTEND_EXTRA[place].gold, TILES[place].gold);
        EXPECT_EQ(t::ATTEND_EXTRA[place].energy, TILES[place].energy);
    }
}

TEST_F(AttendActionTest, ASecondCheckInOnTheSameServerDayPaysNothingUntilTheDayChanges) {
    ASSERT_EQ(code(attend()), "TRUE");
    // Read after the first check-in, so the refused one has to leave exactly this balance.
    const std::int64_t jewel = balance("jewel");
    const ServerClock clock([] { return std::int64_t{0}; });
    const std::int64_t today = clock.dayOf(now);
    std::int64_t last = now;
    while (clock.dayOf(last + 1) == today) ++last;  // the last second of the server day
    now = last;
    json again = attend();
    EXPECT_EQ(code(again), "E9007");
    EXPECT_EQ(again["result"]["jewel"], jewel) << "refusals carry the balances too";
    EXPECT_EQ(balance("jewel"), jewel);

    // One second later the check-in pays again, because the calendar day decides and not the time
    // since the last one. A count of 2 shows that the refused attempt was not counted.
    now = last + 1;
    json next = attend();
    ASSERT_EQ(code(next), "TRUE");
    EXPECT_EQ(next["result"]["attend_cnt"], 2);
}

TEST_F(AttendActionTest, ARunningCheckInEventAddsItsExtra) {
    // Only the first event's window holds the current time. The second starts 100 seconds later,
    // and its 99 crystals must not appear in the sum.
    RewardStore(game->database()).addAttendEvent(now - 10, now + 10, 20);
    RewardStore(game->database()).addAttendEvent(now + 100, now + 200, 99);  // not yet
    const std::int64_t jewel = balance("jewel");
    json reply = attend();
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["evt_jewel"], 20);
    EXPECT_EQ(reply["result"]["jewel"], jewel + t::ATTEND_ROW[0] + 20);
}

}  // namespace
}  // namespace server::testing
