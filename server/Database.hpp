#pragma once

#include <atomic>
#include <cstdint>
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
    /// A writing connection holds the file while it lives: a second writing connection (another
    /// server process) is refused with a DatabaseError.
    explicit Database(const std::string& path, Access access = Access::WRITE);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// A statement of that text. Statements are kept per text once prepared and handed out
    /// again, rewound and cleared, so a request does not parse its SQL anew.
    Statement prepare(std::string_view sql);
    /// Runs fixed SQL text with no values in it (schema, pragmas, transaction control).
    void execFixed(const char* sql);
    /// Runs one fixed statement that returns no rows, kept prepared for the next time
    /// (transaction control and savepoints, which every request runs).
    void runFixed(std::string_view sql) { prepare(sql).run(); }

    /// Runs work inside one transaction: committed when it returns true, rolled back when
    /// it returns false or throws. A writing connection takes the write lock at the start;
    /// a reading one reads one snapshot throughout. Throws DatabaseLost, before the work,
    /// once the file opened is no longer at its path.
    void transaction(const std::function<bool()>& work);

    /// Whether other connections can open the same data: false for an in-memory database.
    static bool shareable(const std::string& path);
    /// The file this connection opened (or ":memory:").
    const std::string& path() const { return mPath; }
    /// What became of the file opened: "" while it is still at its path, else that it was
    /// deleted or replaced by another file. Always "" for an in-memory database.
    std::string fileProblem() const;

    std::int64_t lastInsertId() const;

    /// Transactions committed on this writing connection to a file in WAL mode, counted once
    /// each is complete (and visible to readers); 0 for an in-memory database.
    std::uint64_t commits() const { return mCommits.load(std::memory_order_acquire); }
    /// Pages in the write-ahead log after the last commit.
    int walFrames() const { return mWalFrames.load(std::memory_order_relaxed); }
    /// Whether this writing connection copies its log into the file itself once the log is
    /// long (the default), or leaves that to another connection (a Checkpointer).
    void checkpointsElsewhere(bool elsewhere) { mCheckpointsElsewhere = elsewhere; }

    /// What one checkpoint did: pages in the log, and how many of them are in the file now.
    struct Checkpoint {
        bool done = false;
        int logFrames = 0;
        int copiedFrames = 0;
    };
    /// Copies what it can of the log into the file without waiting for the writer or the
    /// readers (a passive checkpoint); done is false when it could not run at all.
    Checkpoint checkpoint();

  private:
    void holdFile();
    static int onWalCommit(void* self, sqlite3* db, const char* name, int frames);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    void close();

    std::string mPath;
    sqlite3* mDb = nullptr;
    Access mAccess;
    // The file opened, by device and inode, to tell it from a file put in its place; and the
    // descriptor a writing connection holds its lock on (-1 for none).
    bool mOnFile = false;
    std::uint64_t mDevice = 0;
    std::uint64_t mInode = 0;
    int mLockFd = -1;
    /// A reading connection's path-only descriptor of the file, to see cheaply whether the file
    /// still has a name (-1 for none).
    int mFileFd = -1;
    std::atomic<std::uint64_t> mCommits{0};
    std::atomic<int> mWalFrames{0};
    std::atomic<bool> mCheckpointsElsewhere{false};
    /// Prepared statements not in use, by SQL text.
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>, TextHash, std::equal_to<>> mCache;
};

}  // namespace server
