#pragma once

#include <cstdint>
#include <string_view>

namespace server {

class Database;

/// Offerwall credits and the rewarded-video log. A credit is kept once per provider
/// transaction id; the balance refresh collects the credits not yet announced.
class OfferwallStore {
  public:
    explicit OfferwallStore(Database& db) : mDb(db) {}

    /// The tables, made when missing (an older database file gains them at start).
    static void createTables(Database& db);

    /// Records a credit; false when that provider's transaction id was credited before.
    bool credit(std::string_view provider, std::string_view txid, std::int64_t custno, std::int64_t jewel,
                std::int64_t now);
    /// The crystals credited since the last collection, marked collected.
    std::int64_t collect(std::int64_t custno);
    void logVideo(std::int64_t custno, std::string_view videoType, std::string_view callType,
                  std::int64_t now);
    /// Video log rows of an account (tests and support).
    std::int64_t videoLogCount(std::int64_t custno);

  private:
    Database& mDb;
};

}  // namespace server
