#pragma once

#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/settings/Settings.hpp"
#include "server/GameServer.hpp"

/// The local game server run inside a client test on a loopback port of its own, with an
/// in-memory database and a quiet log, for round trips from the real client managers.
class InProcessServer {
  public:
    /// Starts the server; the port, database and log of `config` are set here. Gives the port
    /// (0 when it could not start).
    int start(server::ServerConfig config, server::ServerClock clock) {
        config.port = 0;
        config.dbPath = ":memory:";
        if (!config.log) config.log = [](const std::string&) {};
        mServer = std::make_unique<server::GameServer>(std::move(config), std::move(clock));
        return mServer->start();
    }
    void stop() {
        if (mServer) mServer->stop();
    }

    /// Points the client's real transport at this server, every endpoint.
    void pointClientAt() const {
        const std::string host = "http://127.0.0.1:" + std::to_string(port());
        auto& settings = platform::Settings::instance();
        for (const char* key :
             {"server.action_url", "server.upload_url", "server.version_url", "server.game_list_url"})
            settings.set(key, host);
    }

    /// A new account made as the title screen makes one ("new_user_db"); its number, or "" when
    /// the server refused.
    std::string newAccount(const std::string& nick, const std::string& adid) const {
        httplib::Client http("127.0.0.1", port());
        http.set_read_timeout(5);
        httplib::MultipartFormDataItems items{{"flag", "new_user_db", "", ""},
                                              {"adid", adid, "", ""},
                                              {"device_id", "", "", ""},
                                              {"t_nick", nick, "", ""}};
        const auto res =
            http.Post((std::string(server::GameServer::UPLOAD_PATH) + "?nocashe=0.5").c_str(), items);
        if (!res || res->status != 200) return "";
        const nlohmann::json reply = nlohmann::json::parse(res->body, nullptr, false);
        if (!reply.is_object() || reply["info"].value("errcode", "") != "TRUE") return "";
        return reply["result"].value("custno", "");
    }

    int port() const { return mServer ? mServer->port() : 0; }
    server::GameServer& operator*() const { return *mServer; }
    server::GameServer* operator->() const { return mServer.get(); }

  private:
    std::unique_ptr<server::GameServer> mServer;
};
