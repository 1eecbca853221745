/*
 * Runs one SQLite statement from preparation through binding and stepping to reading columns, and
 * turns SQLite's errors in the first three into exceptions. A column may be read only while the
 * last step() returned true. A statement that has been stepped needs reset() before new values are
 * bound, as SQLite refuses a bind in the middle of a run.
 */
#include "server/Statement.hpp"

#include <sqlite3.h>

#include "server/DatabaseError.hpp"

namespace server {

Statement::Statement(sqlite3* db, std::string_view sql) : mDb(db) {
    if (sqlite3_prepare_v2(mDb, sql.data(), static_cast<int>(sql.size()), &mStmt, nullptr) != SQLITE_OK) {
        throw DatabaseError(std::string("prepare: ") + sqlite3_errmsg(mDb));
    }
}

Statement::~Statement() {
    // A cached statement goes back to its home list, which must therefore outlive this object; one
    // prepared here is finalized.
    if (mHome && mStmt) {
        // Rewinding also ends the statement's hold on the database.
        sqlite3_reset(mStmt);
        // Drops the bound values, so the next user of the cached statement does not inherit them.
        sqlite3_clear_bindings(mStmt);
        mHome->push_back(mStmt);
    } else {
        sqlite3_finalize(mStmt);
    }
}

Statement::Statement(Statement&& other) noexcept : mDb(other.mDb), mStmt(other.mStmt), mHome(other.mHome) {
    // The emptied source then reaches sqlite3_finalize with null, which does nothing, so the
    // statement is released or handed back only once.
    other.mStmt = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(mStmt, index, value) != SQLITE_OK)
        throw DatabaseError(std::string("bind: ") + sqlite3_errmsg(mDb));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(mStmt, index, value) != SQLITE_OK)
        throw DatabaseError(std::string("bind: ") + sqlite3_errmsg(mDb));
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go away.
    if (sqlite3_bind_text(mStmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        throw DatabaseError(std::string("bind: ") + sqlite3_errmsg(mDb));
    return *this;
}

bool Statement::step() {
    int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(std::string("step: ") + sqlite3_errmsg(mDb));
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // The result is ignored because it only repeats an error of the last step, which step() has
    // already thrown.
    sqlite3_reset(mStmt);
}

// Columns count from 0, unlike parameters.
std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(mStmt, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(mStmt, column);
}

std::string Statement::text(int column) const {
    // The text is fetched before its length, since fetching may convert the value and change its
    // byte count. SQL NULL reads as an empty string.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    if (!data) return {};
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(mStmt, column)));
}

}  // namespace server
