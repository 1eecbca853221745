#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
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
/// Writing actions run one at a time on the writing connection, in the order in which they
/// arrive, so the random sequence and the stored state follow that order. Those that arrive
/// while others run are carried out together next, in one transaction with a savepoint
/// each: every action is kept only when it succeeds, and none of them is answered before
/// the commit that keeps them all (so one commit serves many). Reading actions run at the
/// same time on reading connections of the same file (one per thread that asks, kept for
/// the next request) and see the last committed state; their answers are kept for an
/// identical request in the same second until the next commit (ReplyCache). An in-memory
/// database has only the one connection, so there every action takes its turn.
class ActionDispatcher {
  public:
    /// Deepest nesting of arrays and objects taken in a request object.
    static constexpr int MAX_DEPTH = 8;
    /// Writing actions carried out under one commit at most.
    static constexpr std::size_t MAX_BATCH = 64;

    ActionDispatcher(Database& db, Random& random, const ServerClock& clock, const ServerConfig& config);
    ~ActionDispatcher();

    /// Form 1: the JSON text of the `myObject` form variable.
    Reply dispatchText(Endpoint endpoint, std::string_view myObject);
    /// A request object already built (form 2 builds it from the multipart fields).
    Reply dispatch(Endpoint endpoint, const nlohmann::json& request);

    /// Runs the work while no writing action runs; writing actions that arrive meanwhile wait.
    void whileNoWrites(const std::function<void()>& work);

    /// Reading answers handed out again without reading.
    std::uint64_t keptAnswersUsed() const { return mCache.hits(); }
    /// Transactions that carried out writing actions (one for many when they queue up).
    std::uint64_t writeCommits() const { return mWriteCommits.load(); }

  private:
    /// A reading connection for one action, handed back to the pool when done.
    class Reader;
    /// One writing action waiting for its turn, and its outcome.
    struct WriteJob;

    Reply dispatchParsed(Endpoint endpoint, const nlohmann::json& request, std::string_view cacheKey);
    Reply runWrite(const ActionEntry& entry, const nlohmann::json& request);
    void runBatch(const std::vector<WriteJob*>& batch);
    /// The account check and the handler, inside a transaction or savepoint the caller opened.
    Reply runInside(const ActionEntry& entry, const nlohmann::json& request, Database& db);

    Database& mDb;
    Random& mRandom;
    const ServerClock& mClock;
    const ServerConfig& mConfig;
    /// Writing actions waiting, whether one is being carried out, and the wake-up when it is.
    std::mutex mQueueMutex;
    std::condition_variable mBatchDone;
    std::vector<WriteJob*> mQueue;
    bool mWriting = false;
    std::atomic<std::uint64_t> mWriteCommits{0};
    /// Reading connections not in use; empty and unused for an in-memory database.
    std::vector<std::unique_ptr<Database>> mReaders;
    std::mutex mReadersMutex;
    bool mParallelReads;
    ReplyCache mCache;
};

}  // namespace server
