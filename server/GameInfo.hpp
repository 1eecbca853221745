#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/Reply.hpp"

namespace server {

class Database;
class ServerClock;

/// The `result` of a game-info reply ("gameinfo", "continue_user_db_gameinfo"): server
/// time, armour, the eight dinobots, account values, tiers, quest strings, notices and
/// mail, under the keys the client's managers read. None when the account does not exist.
class GameInfo {
  public:
    /// The success reply of `flag` with that `result`, written as one text.
    static std::optional<Reply> reply(Database& db, const ServerClock& clock, std::int64_t custno,
                                      std::string_view flag);
};

}  // namespace server
