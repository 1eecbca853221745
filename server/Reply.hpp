#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/JsonText.hpp"

namespace server {

/// One answer of the game server: {`info` {`errcode`, `flag`}, `result` {...}}. The flag
/// is the action's name echoed; a failure reply may still carry values in `result` (the
/// balances that the client's failure branch reads).
struct Reply {
    std::string errcode;
    std::string flag;
    nlohmann::json result = nlohmann::json::object();
    /// For the server's log only, never sent: why a request was refused (field names,
    /// never values).
    std::string logNote;
    /// The whole text, when it was written already (an answer kept for an identical
    /// request); `result` is then left empty and `body` gives this text.
    std::shared_ptr<const std::string> text;

    static Reply ok(std::string_view flag, nlohmann::json result = nlohmann::json::object());
    static Reply error(std::string_view flag, std::string_view code,
                       nlohmann::json result = nlohmann::json::object());
    /// A success written as one text: `okWriter` writes it up to the value of `result`, the
    /// caller writes that value, and `okWritten` closes the text and makes it the reply's.
    static JsonText okWriter(std::string_view flag);
    static Reply okWritten(std::string_view flag, JsonText& out);

    bool succeeded() const { return errcode == "TRUE"; }
    nlohmann::json toJson() const;
    /// The JSON text sent on the wire.
    std::string body() const;
};

}  // namespace server
