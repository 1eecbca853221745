/*
 * Appends icon clicks as rows of one table and counts them by game code; createTables has to run
 * on the database before the first log or count.
 */
#include "server/store/IconClickStore.hpp"

#include "server/Database.hpp"
#include "server/Statement.hpp"

namespace server {

namespace {

constexpr const char* ICON_CLICKS = R"sql(
CREATE TABLE IF NOT EXISTS icon_clicks (
    id      INTEGER PRIMARY KEY,
    gid     TEXT    NOT NULL,
    c_type  TEXT    NOT NULL,
    created INTEGER NOT NULL
);
)sql";

}  // namespace

void IconClickStore::createTables(Database& db) {
    db.execFixed(ICON_CLICKS);
}

void IconClickStore::log(std::string_view gid, std::string_view cType, std::int64_t now) {
    Statement insert = mDb.prepare("INSERT INTO icon_clicks (gid, c_type, created) VALUES (?1, ?2, ?3)");
    insert.bind(1, gid).bind(2, cType).bind(3, now);
    insert.run();
}

std::int64_t IconClickStore::count(std::string_view gid) {
    Statement count = mDb.prepare("SELECT COUNT(*) FROM icon_clicks WHERE gid = ?1");
    count.bind(1, gid);
    // COUNT(*) gives a row even when no click matches, so an unknown code yields 0 from the query
    // itself.
    return count.step() ? count.integer(0) : 0;
}

}  // namespace server
