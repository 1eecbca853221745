#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ActionTable.hpp"
#include "server/Reply.hpp"
#include "server/ReplyCache.hpp"

namespace server {

class Database;
class Random;
class ServerClock;
struct ServerConfig;

/// Turns one request object into one reply, apart from HTTP: checks the JSON, finds the
/// action of the flag on that endpoint, checks the account number, and runs the handler.
///
/// Writing actions run one at a time on the writing connection, on a thread of their own, in
/// the order in which they arrive, so the random sequence and the stored state follow that
/// order. Those that arrive while others run are carried out together next, in one
/// transaction with a savepoint each: every action is kept only when it succeeds, and none
/// of them is answered before the commit that keeps them all (so one commit serves many).
/// Reading actions run at once on the caller's thread, on reading connections of the same
/// file (one per thread that asks, kept for the next request), and see the last committed
/// state; their answers are kept for an identical request in the same second until the next
/// commit (ReplyCache). An in-memory database has only the one connection, so there every
/// action takes its turn on the writer.
class ActionDispatcher {
  public:
    /// Deepest nesting of arrays and objects taken in a request object.
    static constexpr int MAX_DEPTH = 8;
    /// Writing actions carried out under one commit at most.
    static constexpr std::size_t MAX_BATCH = 64;

    /// One writing action waiting for its turn (or a pause of the writes), and its outcome.
    struct WriteJob {
        const ActionEntry* entry = nullptr;
        nlohmann::json request;
        /// Set for a pause: work that runs while no write does.
        std::function<void()> pause;
        Reply reply;
        std::exception_ptr failure;
        /// Called on the writer's thread once the job is through (its commit included).
        std::function<void(WriteJob&)> done;
    };
    /// A request taken in: its reply when it is ready at once, or the write that gives it.
    struct Taken {
        std::optional<Reply> reply;
        std::unique_ptr<WriteJob> write;
    };

    ActionDispatcher(Database& db, Random& random, const ServerClock& clock, const ServerConfig& config);
    /// Finishes the writes already queued, then stops the writer's thread.
    ~ActionDispatcher();
    ActionDispatcher(const ActionDispatcher&) = delete;
    ActionDispatcher& operator=(const ActionDispatcher&) = delete;

    /// Form 1: the JSON text of the `myObject` form variable. Answers refusals, reads and
    /// kept answers at once; a writing action comes back as a write to `submit`.
    Taken take(Endpoint endpoint, std::string_view myObject);
    /// Queues a write; its `done` runs on the writer's thread when it is through.
    void submit(std::unique_ptr<WriteJob> write);
    /// Queues a write and waits for its reply; a storage failure is thrown here.
    Reply finish(std::unique_ptr<WriteJob> write);

    /// `take` and `finish` in one: the reply, waiting for the writer when needed.
    Reply dispatchText(Endpoint endpoint, std::string_view myObject);
    /// A request object already built (form 2 builds it from the multipart fields).
    Reply dispatch(Endpoint endpoint, const nlohmann::json& request);

    /// Runs the work while no writing action runs; writing actions that arrive meanwhile wait.
    void whileNoWrites(const std::function<void()>& work);

    /// Reading answers handed out again without reading.
    std::uint64_t keptAnswersUsed() const { return mCache.hits(); }
    /// Transactions that carried out writing actions (one for many when they queue up).
    std::uint64_t writeCommits() const { return mWriteCommits.load(); }
    /// Writes (and pauses) waiting for the writer's thread, so a test sees a queue build up.
    std::size_t waitingWrites() const;

  private:
    /// A reading connection for one action, handed back to the pool when done.
    class Reader;

    Taken takeParsed(Endpoint endpoint, nlohmann::json request, std::string_view cacheKey);
    void writerLoop();
    void runBatch(const std::vector<std::unique_ptr<WriteJob>>& batch);
    /// The account check and the handler, inside a transaction or savepoint the caller opened.
    Reply runInside(const ActionEntry& entry, const nlohmann::json& request, Database& db);

    Database& mDb;
    Random& mRandom;
    const ServerClock& mClock;
    const ServerConfig& mConfig;
    /// Writes waiting for the writer's thread, and its wake-up.
    mutable std::mutex mQueueMutex;
    std::condition_variable mQueued;
    std::deque<std::unique_ptr<WriteJob>> mQueue;
    bool mStopping = false;
    std::atomic<std::uint64_t> mWriteCommits{0};
    /// A reading connection not in use, and the thread that used it last.
    struct Pooled {
        std::unique_ptr<Database> db;
        std::thread::id lastUser;
    };
    /// Reading connections not in use; empty and unused for an in-memory database.
    std::vector<Pooled> mReaders;
    std::mutex mReadersMutex;
    bool mParallelReads;
    ReplyCache mCache;
    std::thread mWriter;
};

}  // namespace server
