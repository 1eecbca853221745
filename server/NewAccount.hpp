#pragma once

#include <cstdint>
#include <string_view>

namespace server {

class Database;
class ServerClock;

/// Makes a new account with the starting values of a new game: the account row, its
/// eight dinobots (the last four locked), and the install gift in the mailbox. Quest
/// strings start absent, which the game-info reply sends as "" (every quest ready).
class NewAccount {
  public:
    // Starting balances: enough for a few gold draws, one energy draw and one crystal
    // draw or slot expansion, so a new player can try every shop road once.
    static constexpr std::int64_t START_GOLD = 10000;
    static constexpr std::int64_t START_JEWEL = 100;
    static constexpr std::int64_t START_ENERGY = 3000;
    static constexpr std::int64_t START_SLOT_EQP = 20;
    static constexpr std::int64_t START_FREE_GE = 1;
    static constexpr std::int64_t START_MMR = 1000;
    /// The install gift ("tuto0": a free armour set) stays in the mailbox this long.
    static constexpr std::int64_t GIFT_LIFETIME = 30 * 86400;

    /// Stores the account and gives its number. Runs inside the caller's transaction.
    static std::int64_t create(Database& db, const ServerClock& clock, std::string_view adid,
                               std::string_view deviceId, std::string_view nick);
};

}  // namespace server
