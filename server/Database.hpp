#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "server/Statement.hpp"

struct sqlite3;

namespace server {

/// The server's SQLite connection. Opening it creates the schema when the file is new.
/// One connection serves every request; the server runs one action at a time on it.
class Database {
  public:
    /// Opens (or creates) the file; ":memory:" gives a private in-memory database.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(std::string_view sql) { return Statement(mDb, sql); }
    /// Runs fixed SQL text with no values in it (schema, pragmas, transaction control).
    void execFixed(const char* sql);

    /// Runs work inside one transaction: committed when it returns true, rolled back when
    /// it returns false or throws.
    void transaction(const std::function<bool()>& work);

    std::int64_t lastInsertId() const;

  private:
    sqlite3* mDb = nullptr;
};

}  // namespace server
