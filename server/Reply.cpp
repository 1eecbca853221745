/*
 * Builds replies and turns them into the JSON text that is sent. A reply holds either a result
 * tree, which body serialises on demand, or a finished text, which body returns unchanged.
 * okWriter and okWritten make the second kind and must be used as a pair around the caller's own
 * writing.
 */
#include "server/Reply.hpp"

#include "server/ErrorCodes.hpp"

namespace server {

Reply Reply::ok(std::string_view flag, nlohmann::json result) {
    return Reply{std::string(codes::OK), std::string(flag), std::move(result), {}, {}};
}

Reply Reply::error(std::string_view flag, std::string_view code, nlohmann::json result) {
    return Reply{std::string(code), std::string(flag), std::move(result), {}, {}};
}

JsonText Reply::okWriter(std::string_view flag) {
    JsonText out;
    // The outer object stays open and the key `result` waits for its value, so the caller must
    // write exactly one value before okWritten.
    out.openObject().key("info").openObject().field("errcode", codes::OK).field("flag", flag).closeObject();
    out.key("result");
    return out;
}

Reply Reply::okWritten(std::string_view flag, JsonText& out) {
    Reply reply = ok(flag, nlohmann::json());
    out.closeObject();
    // take empties the caller's writer. From here the text alone carries the answer, since
    // `result` is null.
    reply.text = std::make_shared<const std::string>(out.take());
    return reply;
}

nlohmann::json Reply::toJson() const {
    return {{"info", {{"errcode", errcode}, {"flag", flag}}}, {"result", result}};
}

std::string Reply::body() const {
    if (text) return *text;
    // The same text as toJson().dump(), written without copying the result first.
    // Replacement instead of an exception: a stored text is never allowed to break a reply.
    constexpr auto REPLACE = nlohmann::json::error_handler_t::replace;
    // The keys stand in sorted order, as the library's default object type would write them.
    std::string out = "{\"info\":{\"errcode\":";
    out += nlohmann::json(errcode).dump(-1, ' ', false, REPLACE);
    out += ",\"flag\":";
    out += nlohmann::json(flag).dump(-1, ' ', false, REPLACE);
    out += "},\"result\":";
    out += result.dump(-1, ' ', false, REPLACE);
    out += '}';
    return out;
}

}  // namespace server
