#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;

/// One armour item: its id, its 4-character code, its stored bonuses, its enhancement
/// experience and the dinobot that owns it.
struct ArmourRow {
    std::int64_t idx = 0;
    std::string duziCode;
    std::string code;
    std::int64_t att = 0;
    std::int64_t def = 0;
    std::int64_t sta = 0;
    std::int64_t spd = 0;
    std::int64_t ctd = 0;
    std::int64_t ctp = 0;
    std::int64_t exp = 0;
};

/// The armour items of the accounts.
class ArmourStore {
  public:
    explicit ArmourStore(Database& db) : mDb(db) {}

    /// Stores a new item and gives its id (the row's own idx is ignored).
    std::int64_t insert(std::int64_t custno, const ArmourRow& row);
    /// The account's items, oldest first.
    std::vector<ArmourRow> list(std::int64_t custno);
    /// The account's item of that id, if the account holds it.
    std::optional<ArmourRow> find(std::int64_t custno, std::int64_t idx);
    /// How many items that dinobot of the account holds.
    std::int64_t count(std::int64_t custno, std::string_view duziCode);

  private:
    Database& mDb;
};

}  // namespace server
