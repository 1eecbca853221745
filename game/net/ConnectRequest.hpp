#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/HttpRequest.hpp"

/// The two request forms of the game server and its endpoints. Hosts are settings of the
/// build ("server.action_url" and the like: scheme, host and port); the paths are the
/// server's own and fixed.
class ConnectRequest {
  public:
    ConnectRequest() = delete;

    enum class Endpoint { ACTION, UPLOAD, VERSION, GAME_LIST };

    static constexpr std::string_view ACT_PATH = "/game/kz/action_kz_v1.0.4.php";
    static constexpr std::string_view UPLOAD_PATH = "/game/kz/user_upload.php";
    static constexpr std::string_view VER_PATH = "/manager/game_action_v1.1.php";
    static constexpr std::string_view GAME_LIST_PATH = "/android/hv/game_list.php";

    /// Host setting + fixed path of an endpoint, without query.
    static std::string url(Endpoint endpoint);

    /// Form 1: a POST of URL-encoded form data with the one variable `myObject` holding the
    /// object as JSON text, to the endpoint + "?ran=" + a random number in [0, 1).
    static platform::HttpRequest actionPost(Endpoint endpoint, const nlohmann::ordered_json& object);
    /// Form 2: a multipart form POST with one text field per value, in the order given, to
    /// the endpoint + "?nocashe=" + a random number in [0, 1).
    static platform::HttpRequest uploadPost(Endpoint endpoint, platform::HttpFields fields);

    /// A cosmetic random number in [0, 1) in plain decimal digits ("0.8125"), which keeps
    /// caches on the way from answering a post with an old reply.
    static std::string randomText();
    /// The JSON text of an object; text that is not valid UTF-8 is sent with replacement
    /// characters rather than dropped.
    static std::string jsonText(const nlohmann::ordered_json& object);
};
