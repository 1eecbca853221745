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

/// One SQLite connection to the server's file. The writing connection creates the schema
/// when the file is new; reading connections (the file in WAL mode) answer reads beside it
/// and never wait for its transaction. Each connection is used by one thread at a time and
/// keeps its prepared statements for the next request.
class Database {
  public:
    enum class Access { WRITE, READ };

    /// Opens (or creates) the file; ":memory:" gives a private in-memory database. A reading
    /// connection opens an existing file and refuses every statement that would change it.
    explicit Database(const std::string& path, Access access = Access::WRITE);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// A statement of that text. Statements are kept per text once prepared and handed out
    /// again, rewound and cleared, so a request does not parse its SQL anew.
    Statement prepare(std::string_view sql);
    /// Runs fixed SQL text with no values in it (schema, pragmas, transaction control).
    void execFixed(const char* sql);

    /// Runs work inside one transaction: committed when it returns true, rolled back when
    /// it returns false or throws. A writing connection takes the write lock at the start;
    /// a reading one reads one snapshot throughout.
    void transaction(const std::function<bool()>& work);

    /// Whether other connections can open the same data: false for an in-memory database.
    static bool shareable(const std::string& path);
    /// The file this connection opened (or ":memory:").
    const std::string& path() const { return mPath; }

    std::int64_t lastInsertId() const;

  private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void close();

    std::string mPath;
    sqlite3* mDb = nullptr;
    Access mAccess;
    /// Prepared statements not in use, by SQL text.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> mCache;
};

}  // namespace server
