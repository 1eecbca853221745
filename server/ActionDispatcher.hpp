#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/ActionTable.hpp"
#include "server/Reply.hpp"

namespace server {

class Database;
class Random;
class ServerClock;
struct ServerConfig;

/// Turns one request object into one reply, apart from HTTP: checks the JSON, finds the
/// action of the flag on that endpoint, checks the account number, and runs the handler
/// in a transaction. One writing action runs at a time, on the writing connection, so the
/// random sequence and the stored state follow the order in which they arrive; reading
/// actions run at the same time on reading connections of the same file (one per thread
/// that asks, kept for the next request) and see the last committed state. An in-memory
/// database has only the one connection, so there every action takes its turn.
class ActionDispatcher {
  public:
    /// Deepest nesting of arrays and objects taken in a request object.
    static constexpr int MAX_DEPTH = 8;

    ActionDispatcher(Database& db, Random& random, const ServerClock& clock, const ServerConfig& config);
    ~ActionDispatcher();

    /// Form 1: the JSON text of the `myObject` form variable.
    Reply dispatchText(Endpoint endpoint, std::string_view myObject);
    /// A request object already built (form 2 builds it from the multipart fields).
    Reply dispatch(Endpoint endpoint, const nlohmann::json& request);

  private:
    /// A reading connection for one action, handed back to the pool when done.
    class Reader;

    Reply run(const ActionEntry& entry, const nlohmann::json& request, Database& db);

    Database& mDb;
    Random& mRandom;
    const ServerClock& mClock;
    const ServerConfig& mConfig;
    std::mutex mMutex;
    /// Reading connections not in use; empty and unused for an in-memory database.
    std::vector<std::unique_ptr<Database>> mReaders;
    std::mutex mReadersMutex;
    bool mParallelReads;
};

}  // namespace server
