#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/Statement.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// The server's SQLite connection. Opening it creates the schema when the file is new.
/// One connection serves every request; the server runs one action at a time on it and
/// keeps its prepared statements for the next request.
class Database {
  public:
    /// Opens (or creates) the file; ":memory:" gives a private in-memory database.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// A statement of that text. Statements are kept per text once prepared and handed out
    /// again, rewound and cleared, so a request does not parse its SQL anew.
    Statement prepare(std::string_view sql);
    /// Runs fixed SQL text with no values in it (schema, pragmas, transaction control).
    void execFixed(const char* sql);

    /// Runs work inside one transaction: committed when it returns true, rolled back when
    /// it returns false or throws.
    void transaction(const std::function<bool()>& work);

    std::int64_t lastInsertId() const;

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* mDb = nullptr;
    /// Prepared statements not in use, by SQL text.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> mCache;
};

}  // namespace server
