#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/FieldReader.hpp"
#include "server/Reply.hpp"
#include "server/ServerConfig.hpp"

namespace server {

class Database;
class Random;
class ServerClock;

/// What an action handler works with: the request's fields, the storage, the server's
/// random source and clock, and, for actions that carry an account, the account number
/// already checked to exist. A handler runs inside one transaction, which is kept only
/// when it answers success.
struct ActionContext {
    Database& db;
    /// The server's seeded source; actions draw from `random`.
    Random& seededRandom;
    const ServerClock& clock;
    const ServerConfig& config;
    FieldReader& fields;
    std::string_view flag;
    std::string_view invalidCode;
    /// The checked account; 0 for actions without one.
    std::int64_t custno = 0;
    /// Every random outcome of the action: the configured source when there is one.
    Random& random = config.random ? *config.random : seededRandom;

    Reply ok(nlohmann::json result = nlohmann::json::object()) const {
        return Reply::ok(flag, std::move(result));
    }
    Reply error(std::string_view code, nlohmann::json result = nlohmann::json::object()) const {
        return Reply::error(flag, code, std::move(result));
    }
    /// The answer to a request whose fields did not pass their checks.
    Reply invalid() const {
        Reply reply = Reply::error(flag, invalidCode);
        reply.logNote = fields.firstError();
        return reply;
    }
};

}  // namespace server
