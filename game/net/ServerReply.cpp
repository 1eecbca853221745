/*
 * Turns the body of a server answer into a checked envelope and tests the shape of its values.
 * Parsing stops at the first thing that does not fit and hands out a reply only when all checks
 * have passed, so the accessors can rely on two objects and a text code. Handlers then use
 * resultHas to check the values they need before reading them.
 */
#include "net/ServerReply.hpp"

#include "platform/json/Lenient.hpp"

namespace lenient = platform::lenient;

std::optional<ServerReply> ServerReply::parse(std::string_view body, std::string* why) {
    auto refuse = [why](const char* reason) -> std::optional<ServerReply> {
        if (why) *why = reason;
        return std::nullopt;
    };
    nlohmann::json doc = lenient::parse(body);
    if (doc.is_discarded()) return refuse("not JSON");
    if (!doc.is_object()) return refuse("not an object");
    const nlohmann::json& info = lenient::at(doc, "info");
    if (!info.is_object()) return refuse("no info object");
    const nlohmann::json& result = lenient::at(doc, "result");
    if (!result.is_object()) return refuse("no result object");
    const nlohmann::json& errcode = lenient::at(info, "errcode");
    if (!errcode.is_string()) return refuse("errcode is not a text");
    const nlohmann::json& flag = lenient::at(info, "flag");
    // The flag may be missing or null, but a number or a list there refuses the whole reply.
    if (!flag.is_null() && !flag.is_string()) return refuse("flag is not a text");

    ServerReply reply;
    // The code is copied before `info` is moved out of the document, because a moved-from JSON
    // value is left null.
    reply.mErrcode = errcode.get<std::string>();
    reply.mInfo = std::move(doc["info"]);
    reply.mResult = std::move(doc["result"]);
    return reply;
}

// Both sides are texts here, and two texts match only when they are the same text.
bool ServerReply::is(std::string_view code) const {
    return mErrcode == code;
}

std::string ServerReply::flag() const {
    return lenient::textAt(mInfo, "flag");
}

namespace {

// INT and TEXT share one test, any single value, so a boolean passes for both. A LIST also takes
// "", but no other text.
bool hasKind(const nlohmann::json& value, ServerReply::Kind kind) {
    if (value.is_null()) return true;
    switch (kind) {
        case ServerReply::Kind::INT:
        case ServerReply::Kind::TEXT:
            return value.is_primitive();
        case ServerReply::Kind::LIST:
            return value.is_array() || (value.is_string() && value.get_ref<const std::string&>().empty());
        case ServerReply::Kind::RECORD:
            return value.is_object();
    }
    return false;
}

}  // namespace

bool ServerReply::resultHas(std::initializer_list<Expect> expected, std::string* why) const {
    for (const Expect& e : expected) {
        if (!hasKind(lenient::at(mResult, e.key), e.kind)) {
            if (why) *why = std::string(e.key) + " is of another kind";
            return false;
        }
    }
    return true;
}
