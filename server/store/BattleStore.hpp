#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/arena/ArenaRules.hpp"
#include "server/store/AccountRow.hpp"

namespace server {

class Database;

/// The writes of the battle actions to an account and its dinobots: the main dinobot's choice,
/// experience, stage clears, VIP points, the arena record and the partner's rest; and the
/// removal of the whole account.
class BattleStore {
  public:
    explicit BattleStore(Database& db) : mDb(db) {}

    std::optional<DinobotRow> dinobot(std::int64_t custno, std::string_view dcode);
    void setUserDuzi(std::int64_t custno, std::int64_t index);
    /// Adds experience; gives the new total.
    std::int64_t addExp(std::int64_t custno, std::string_view dcode, std::int64_t amount);
    void setStage(std::int64_t custno, std::string_view dcode, std::string_view stage);
    void setDvip(std::int64_t custno, std::int64_t dvip);
    void setSupT(std::int64_t custno, std::string_view dcode, std::int64_t time);
    /// The dinobot's tier, score, rating, wins and losses; marks it as having fought in the arena.
    void setStanding(std::int64_t custno, std::string_view dcode, const ArenaRules::Standing& standing);
    /// The account and everything kept with it.
    void deleteAccount(std::int64_t custno);

  private:
    Database& mDb;
};

}  // namespace server
