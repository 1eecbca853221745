#pragma once

#include <array>
#include <cstdint>

/// The amounts of the rewards that come from no purchase. Every number here is our own
/// choice for this server; the client shows whatever the replies carry.
namespace server::reward_tables {

// ---- the daily check-in ----
/// The crystals of the five days of each five-day row, by the day's place in its row.
inline constexpr std::array<std::int64_t, 5> ATTEND_ROW = {5, 5, 10, 10, 30};
/// What the row's days add to their crystals. The client's tiles write these amounts as fixed
/// texts ("+1000Gold" on day 2, "+100Energy" on day 3, "+300Energy" on day 4), so they are paid
/// exactly so.
struct AttendExtra {
    std::int64_t gold;
    std::int64_t energy;
};
inline constexpr std::array<AttendExtra, 5> ATTEND_EXTRA = {{
    {0, 0},     // day 1
    {1000, 0},  // day 2
    {0, 100},   // day 3
    {0, 300},   // day 4
    {0, 0},     // day 5
}};

// ---- the crystals of a rewarded video ----
struct VideoCash {
    std::int64_t jewel;
    double weight;
};
/// One amount is drawn, in proportion to the weights.
inline constexpr std::array<VideoCash, 4> VIDEO_CASH = {{{2, 50}, {3, 30}, {5, 15}, {10, 5}}};
/// Seconds after a video reward before the next one is paid (the client waits as long).
inline constexpr std::int64_t VIDEO_CASH_COOLTIME = 180;

// ---- the early end of a partner's rest ----
/// Crystals charged for ending the rest without a video.
inline constexpr std::int64_t SUPPORT_UNLOCK_PRICE = 10;

}  // namespace server::reward_tables
