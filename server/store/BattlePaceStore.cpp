/*
 * Keeps one row per account with its pending arena search and its last battle save. searched fills
 * the search part, saved writes the save time and, for an arena save, clears the search time, and
 * load reads both back. A stored -1 becomes an empty optional in Pace.
 */
#include "server/store/BattlePaceStore.hpp"

#include "server/Database.hpp"

namespace server {

namespace {
// -1: no such time (no unused search, no save yet).
constexpr const char* PACE = R"sql(
CREATE TABLE IF NOT EXISTS battle_pace (
    custno          INTEGER PRIMARY KEY REFERENCES accounts (custno) ON DELETE CASCADE,
    searched_at      INTEGER NOT NULL DEFAULT -1,
    searched_main    TEXT    NOT NULL DEFAULT '',
    searched_partner TEXT    NOT NULL DEFAULT '',
    saved_at         INTEGER NOT NULL DEFAULT -1
);
)sql";
}  // namespace

// Can run at each start: IF NOT EXISTS leaves a present table and its rows alone.
void BattlePaceStore::createTables(Database& db) {
    db.execFixed(PACE);
}

BattlePaceStore::Pace BattlePaceStore::load(std::int64_t custno) {
    Statement find = mDb.prepare(
        "SELECT searched_at, searched_main, searched_partner, saved_at FROM battle_pace WHERE custno = ?1");
    find.bind(1, custno);
    Pace pace;
    if (!find.step()) return pace;
    // A negative time leaves the optional empty, but the pair below is read regardless, so after
    // an arena save it still names the used search. Callers have to test searchedAt first.
    if (find.integer(0) >= 0) pace.searchedAt = find.integer(0);
    pace.searchedMain = find.text(1);
    pace.searchedPartner = find.text(2);
    if (find.integer(3) >= 0) pace.savedAt = find.integer(3);
    return pace;
}

void BattlePaceStore::searched(std::int64_t custno, std::string_view main, std::string_view partner,
                               std::int64_t now) {
    // saved_at is left out of both halves, so a new search keeps the last save time.
    Statement upsert = mDb.prepare(
        "INSERT INTO battle_pace (custno, searched_at, searched_main, searched_partner) VALUES (?1, ?2, ?3, "
        "?4)"
        " ON CONFLICT (custno) DO UPDATE SET searched_at = ?2, searched_main = ?3, searched_partner = ?4");
    upsert.bind(1, custno).bind(2, now).bind(3, main).bind(4, partner);
    upsert.run();
}

void BattlePaceStore::saved(std::int64_t custno, std::int64_t now, bool arena) {
    // The arena insert need not set searched_at, since a new row starts at -1 by default. A save
    // outside the arena leaves a waiting search as it is.
    Statement upsert =
        mDb.prepare(arena ? "INSERT INTO battle_pace (custno, saved_at) VALUES (?1, ?2)"
                            " ON CONFLICT (custno) DO UPDATE SET saved_at = ?2, searched_at = -1"
                          : "INSERT INTO battle_pace (custno, saved_at) VALUES (?1, ?2)"
                            " ON CONFLICT (custno) DO UPDATE SET saved_at = ?2");
    upsert.bind(1, custno).bind(2, now);
    upsert.run();
}

}  // namespace server
