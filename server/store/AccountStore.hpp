#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/AccountRow.hpp"

namespace server {

class Database;

/// Accounts and their dinobots in the database.
class AccountStore {
  public:
    explicit AccountStore(Database& db) : mDb(db) {}

    struct Found {
        std::int64_t custno;
        std::string nick;
    };
    /// The newest account made for this advertising id; none for an empty id, which
    /// belongs to no one.
    std::optional<Found> findByAdid(std::string_view adid);
    bool exists(std::int64_t custno);

    /// Stores a new account under the next free account number and gives that number
    /// (the row's own custno is ignored).
    std::int64_t insert(const AccountRow& row);
    std::optional<AccountRow> load(std::int64_t custno);
    /// Writes the row's gold, energy, crystals and three free-draw coupons to the account.
    void updateBalances(const AccountRow& row);

    void insertDinobot(std::int64_t custno, const DinobotRow& row);
    /// The account's dinobots in roster order.
    std::vector<DinobotRow> dinobots(std::int64_t custno);
    /// One of the account's dinobots by its roster code; none for another code.
    std::optional<DinobotRow> dinobot(std::int64_t custno, std::string_view dcode);

  private:
    Database& mDb;
};

}  // namespace server
