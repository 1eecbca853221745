#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Database;

/// When an account last fought, as far as the server can see it: its arena search that no
/// save has used yet (the pair searched for and when), and its last battle save kept.
class BattlePaceStore {
  public:
    explicit BattlePaceStore(Database& db) : mDb(db) {}

    /// The table, made when missing (an older database file gains it at start).
    static void createTables(Database& db);

    struct Pace {
        /// The search waiting for its save; none once a save used it.
        std::optional<std::int64_t> searchedAt;
        std::string searchedMain;
        std::string searchedPartner;
        std::optional<std::int64_t> savedAt;
    };
    Pace load(std::int64_t custno);
    /// A search of this pair, which the next arena save uses (an unused one before it lapses).
    void searched(std::int64_t custno, std::string_view main, std::string_view partner, std::int64_t now);
    /// A battle save kept; an arena save also uses up the search.
    void saved(std::int64_t custno, std::int64_t now, bool arena);

  private:
    Database& mDb;
};

}  // namespace server
