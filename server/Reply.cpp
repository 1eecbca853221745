#include "server/Reply.hpp"

#include "server/ErrorCodes.hpp"

namespace server {

Reply Reply::ok(std::string_view flag, nlohmann::json result) {
    return Reply{std::string(codes::OK), std::string(flag), std::move(result), {}};
}

Reply Reply::error(std::string_view flag, std::string_view code, nlohmann::json result) {
    return Reply{std::string(code), std::string(flag), std::move(result), {}};
}

nlohmann::json Reply::toJson() const {
    return {{"info", {{"errcode", errcode}, {"flag", flag}}}, {"result", result}};
}

std::string Reply::body() const {
    // Replacement instead of an exception: a stored text is never allowed to break a reply.
    return toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace server
