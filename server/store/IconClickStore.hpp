#pragma once

#include <cstdint>
#include <string_view>

namespace server {

class Database;

/// The exit popup's icon clicks, one row each: the promoted game's code, the click kind and
/// the server time.
class IconClickStore {
  public:
    explicit IconClickStore(Database& db) : mDb(db) {}

    /// The table, made when missing (an older database file gains it at start).
    static void createTables(Database& db);

    void log(std::string_view gid, std::string_view cType, std::int64_t now);
    /// Clicks logged for a game code (tests and reports).
    std::int64_t count(std::string_view gid);

  private:
    Database& mDb;
};

}  // namespace server
