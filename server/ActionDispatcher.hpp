#pragma once

#include <mutex>
#include <string_view>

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
/// in a transaction. One action runs at a time, so the random sequence and the stored
/// state follow the order in which requests arrive.
class ActionDispatcher {
  public:
    /// Deepest nesting of arrays and objects taken in a request object.
    static constexpr int MAX_DEPTH = 8;

    ActionDispatcher(Database& db, Random& random, const ServerClock& clock, const ServerConfig& config);

    /// Form 1: the JSON text of the `myObject` form variable.
    Reply dispatchText(Endpoint endpoint, std::string_view myObject);
    /// A request object already built (form 2 builds it from the multipart fields).
    Reply dispatch(Endpoint endpoint, const nlohmann::json& request);

  private:
    Database& mDb;
    Random& mRandom;
    const ServerClock& mClock;
    const ServerConfig& mConfig;
    std::mutex mMutex;
};

}  // namespace server
