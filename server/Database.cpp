#include "server/Database.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "server/DatabaseError.hpp"
#include "server/Schema.hpp"

namespace server {

namespace {

// Log pages after which a writer that checkpoints its own log does so: SQLite's default.
constexpr int OWN_CHECKPOINT_FRAMES = 1000;

void configureSqliteOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Memory statistics take one process-wide lock on every allocation, which readers on
        // many threads would queue for; the server never reads them. Only possible before
        // SQLite's first use in the process, and harmless to skip after.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}

}  // namespace

Database::Database(const std::string& path, Access access) : mPath(path), mAccess(access) {
    configureSqliteOnce();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
        std::string message = mDb ? sqlite3_errmsg(mDb) : "out of memory";
        close();
        throw DatabaseError("open " + path + ": " + message);
    }
    if (shareable(path)) {
        try {
            holdFile();
        } catch (...) {
            close();
            throw;
        }
    }
    sqlite3_busy_timeout(mDb, 2000);
    // The server's statements never need these; switching them off narrows what a stored
    // text could ever make SQLite do.
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(mDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    try {
        execFixed("PRAGMA foreign_keys = ON");
        if (access == Access::WRITE) {
            execFixed("PRAGMA journal_mode = WAL");
            // In WAL mode a commit is safe from corruption without waiting for the disk on
            // every write; a power cut can lose only the last commits.
            execFixed("PRAGMA synchronous = NORMAL");
            // Counts commits for the readers' kept answers, and checkpoints the log here
            // unless a Checkpointer does it beside the writer.
            sqlite3_wal_hook(mDb, &Database::onWalCommit, this);
            Schema::create(*this);
        } else {
            execFixed("PRAGMA query_only = ON");
        }
    } catch (...) {
        // No destructor runs for a constructor that throws.
        close();
        throw;
    }
}

Database::~Database() {
    close();
}

void Database::close() {
    for (auto& [text, free] : mCache)
        for (sqlite3_stmt* stmt : free) sqlite3_finalize(stmt);
    mCache.clear();
    sqlite3_close(mDb);
    mDb = nullptr;
    if (mLockFd >= 0) ::close(mLockFd);
    mLockFd = -1;
    if (mFileFd >= 0) ::close(mFileFd);
    mFileFd = -1;
}

void Database::holdFile() {
    // By path, with no descriptor of the file itself: closing one would drop the locks SQLite
    // holds on it for this process.
    struct stat info {};
    if (::stat(mPath.c_str(), &info) == 0) {
        mOnFile = true;
        mDevice = info.st_dev;
        mInode = info.st_ino;
    }
    if (mAccess == Access::READ) {
        // A path-only descriptor: it cannot read or lock, and closing it drops no lock.
        mFileFd = ::open(mPath.c_str(), O_PATH | O_CLOEXEC);
        return;
    }
    // One writer per file, across processes, on a lock file beside it: SQLite's own locks are
    // per transaction, and two servers writing one file would each answer from what they hold.
    const std::string lockPath = mPath + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) throw DatabaseError("open " + lockPath + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        throw DatabaseError(mPath + (why == EWOULDBLOCK
                                         ? " is in use by another server"
                                         : ": cannot lock " + lockPath + ": " + std::strerror(why)));
    }
    mLockFd = fd;
}

std::string Database::fileProblem() const {
    if (!mOnFile) return {};
    struct stat info {};
    // A reader asks its own descriptor, which is cheaper than looking up the path: a file
    // deleted, or replaced by another renamed over it, has no name left. A file moved away
    // and replaced is the writer's to notice, before its next write; until then a reader
    // reads the last state committed, which loses nothing.
    if (mFileFd >= 0 && ::fstat(mFileFd, &info) == 0 && info.st_nlink > 0) return {};
    if (::stat(mPath.c_str(), &info) != 0) return "the database file " + mPath + " was deleted";
    if (info.st_dev != mDevice || info.st_ino != mInode)
        return "the database file " + mPath + " was replaced by another file";
    return {};
}

bool Database::shareable(const std::string& path) {
    return !path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0;
}

Statement Database::prepare(std::string_view sql) {
    auto entry = mCache.find(sql);
    if (entry == mCache.end()) entry = mCache.emplace(std::string(sql), std::vector<sqlite3_stmt*>()).first;
    auto& free = entry->second;
    if (!free.empty()) {
        sqlite3_stmt* stmt = free.back();
        free.pop_back();
        return Statement(mDb, stmt, &free);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(mDb, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw DatabaseError(std::string("prepare: ") + sqlite3_errmsg(mDb));
    return Statement(mDb, stmt, &free);
}

void Database::execFixed(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

void Database::transaction(const std::function<bool()>& work) {
    // What is written to a file no longer at its path is lost: refuse before answering anything.
    if (std::string problem = fileProblem(); !problem.empty()) throw DatabaseLost(problem);
    runFixed(mAccess == Access::WRITE ? "BEGIN IMMEDIATE" : "BEGIN");
    try {
        if (work()) {
            runFixed("COMMIT");
        } else {
            runFixed("ROLLBACK");
        }
    } catch (...) {
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

int Database::onWalCommit(void* self, sqlite3* db, const char* name, int frames) {
    auto* me = static_cast<Database*>(self);
    me->mWalFrames.store(frames, std::memory_order_relaxed);
    me->mCommits.fetch_add(1, std::memory_order_acq_rel);
    if (!me->mCheckpointsElsewhere && frames >= OWN_CHECKPOINT_FRAMES)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

Database::Checkpoint Database::checkpoint() {
    Checkpoint result;
    // A connection finds the file's log only once it reads the file; until then a checkpoint
    // would see no log at all.
    // Never throws: a checkpoint that cannot run (the file gone under it) is simply not done.
    if (sqlite3_exec(mDb, "PRAGMA schema_version", nullptr, nullptr, nullptr) != SQLITE_OK) return result;
    const int rc = sqlite3_wal_checkpoint_v2(mDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, &result.logFrames,
                                             &result.copiedFrames);
    result.done = rc == SQLITE_OK && result.logFrames >= 0;
    return result;
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(mDb);
}

}  // namespace server
