#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// One prepared SQL statement. Values only ever reach SQL through the bind calls
/// (parameters are numbered from 1), never by building the statement text.
/// Failures throw DatabaseError; the action that ran it is rolled back.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(int index, std::int64_t value);
    template <std::integral T>
    Statement& bind(int index, T value) {
        return bind(index, static_cast<std::int64_t>(value));
    }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }

    /// Advances to the next row; false when the statement is done.
    bool step();
    /// Runs a statement that returns no rows.
    void run();
    /// Rewinds the statement so that it can run again; the bound values stay.
    void reset();

    std::int64_t integer(int column) const;
    int int32(int column) const { return static_cast<int>(integer(column)); }
    double real(int column) const;
    std::string text(int column) const;

  private:
    friend class Database;
    /// A statement of a connection's cache, handed back to it (rewound) when done.
    Statement(sqlite3* db, sqlite3_stmt* stmt, std::vector<sqlite3_stmt*>* home)
        : mDb(db), mStmt(stmt), mHome(home) {}

    sqlite3* mDb;
    sqlite3_stmt* mStmt = nullptr;
    std::vector<sqlite3_stmt*>* mHome = nullptr;
};

}  // namespace server
