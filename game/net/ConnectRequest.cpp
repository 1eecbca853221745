#include "net/ConnectRequest.hpp"

#include <array>
#include <charconv>

#include "platform/random/Random.hpp"
#include "platform/settings/Settings.hpp"

namespace {

std::string_view hostKey(ConnectRequest::Endpoint endpoint) {
    switch (endpoint) {
        case ConnectRequest::Endpoint::ACTION:
            return "server.action_url";
        case ConnectRequest::Endpoint::UPLOAD:
            return "server.upload_url";
        case ConnectRequest::Endpoint::VERSION:
            return "server.version_url";
        case ConnectRequest::Endpoint::GAME_LIST:
            return "server.game_list_url";
    }
    return "server.action_url";
}

std::string_view pathOf(ConnectRequest::Endpoint endpoint) {
    switch (endpoint) {
        case ConnectRequest::Endpoint::ACTION:
            return ConnectRequest::ACT_PATH;
        case ConnectRequest::Endpoint::UPLOAD:
            return ConnectRequest::UPLOAD_PATH;
        case ConnectRequest::Endpoint::VERSION:
            return ConnectRequest::VER_PATH;
        case ConnectRequest::Endpoint::GAME_LIST:
            return ConnectRequest::GAME_LIST_PATH;
    }
    return ConnectRequest::ACT_PATH;
}

}  // namespace

std::string ConnectRequest::url(Endpoint endpoint) {
    std::string host = platform::Settings::instance().text(hostKey(endpoint));
    // A host written with a trailing slash must not give "//game/...".
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + std::string(pathOf(endpoint));
}

platform::HttpRequest ConnectRequest::actionPost(Endpoint endpoint, const nlohmann::ordered_json& object) {
    return platform::HttpRequest::postForm(url(endpoint) + "?ran=" + randomText(),
                                           {{"myObject", jsonText(object)}});
}

platform::HttpRequest ConnectRequest::uploadPost(Endpoint endpoint, platform::HttpFields fields) {
    return platform::HttpRequest::postMultipart(url(endpoint) + "?nocashe=" + randomText(),
                                                std::move(fields));
}

std::string ConnectRequest::randomText() {
    double value = platform::Random::cosmetic().next();
    std::array<char, 64> buffer{};
    // Fixed notation: a tiny draw must not come out as "1e-07".
    auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

std::string ConnectRequest::jsonText(const nlohmann::ordered_json& object) {
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
