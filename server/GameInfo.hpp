#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace server {

class Database;
class ServerClock;

/// The `result` of a game-info reply ("gameinfo", "continue_user_db_gameinfo"): server
/// time, armour, the eight dinobots, account values, tiers, quest strings, notices and
/// mail, under the keys the client's managers read. None when the account does not exist.
class GameInfo {
  public:
    /// The `result` object as JSON text.
    static std::optional<std::string> write(Database& db, const ServerClock& clock, std::int64_t custno);
};

}  // namespace server
