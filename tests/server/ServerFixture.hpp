#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/GameServer.hpp"
#include "server/Random.hpp"

namespace server::testing {

/// A game server on an ephemeral loopback port with an in-memory database, a fixed seed
/// and a clock the test sets, plus a cpp-httplib client posting the way the game does.
/// The actions draw from `random`, seeded like the server; a test scripts outcomes on it.
class ServerFixture : public ::testing::Test {
  protected:
    using json = nlohmann::json;

    static constexpr std::int64_t START_TIME = 1718150400;  // a Wednesday, noon in Seoul

    void SetUp() override { startServer(ServerConfig{}); }
    void TearDown() override {
        if (game) game->stop();
    }

    /// (Re)starts the server with these settings on top of the test defaults.
    void startServer(ServerConfig config) {
        // The old server lets go of its database file before the new one takes it.
        if (game) game->stop();
        game.reset();
        config.port = 0;
        config.dbPath = dbPath;
        config.seed = 42;
        if (!config.random) config.random = std::make_shared<Random>(42);
        random = config.random;
        config.log = [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            logLines.push_back(line);
        };
        game = std::make_unique<GameServer>(std::move(config), ServerClock([this] { return now.load(); }));
        ASSERT_GT(game->start(), 0);
        client = std::make_unique<httplib::Client>("127.0.0.1", game->port());
        client->set_connection_timeout(5);
        client->set_read_timeout(5);
    }

    /// Form 1 to a path, as the game sends it: `myObject` in a URL-encoded body, "?ran=".
    httplib::Result postForm(const std::string& path, const std::string& myObject) {
        httplib::Params params{{"myObject", myObject}};
        return client->Post((path + "?ran=0.4242").c_str(), params);
    }
    json replyOf(const httplib::Result& res) {
        EXPECT_TRUE(res);
        if (!res) return json();
        EXPECT_EQ(res->status, 200);
        return json::parse(res->body, nullptr, false);
    }
    json action(const json& object) { return replyOf(postForm(GameServer::ACTION_PATH, object.dump())); }
    json versionCheck(const json& object) {
        return replyOf(postForm(GameServer::VERSION_PATH, object.dump()));
    }
    json gameList(const json& object) { return replyOf(postForm(GameServer::GAME_LIST_PATH, object.dump())); }

    /// Form 2: the multipart upload, fields in the given order.
    json upload(const std::vector<std::pair<std::string, std::string>>& fields) {
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : fields) items.push_back({name, value, "", ""});
        return replyOf(client->Post((std::string(GameServer::UPLOAD_PATH) + "?nocashe=0.17").c_str(), items));
    }
    /// "new_user_db" for a nickname; gives the new account number ("" on failure).
    std::string newAccount(const std::string& nick, const std::string& adid = "ad-0001") {
        json reply = upload({{"flag", "new_user_db"}, {"adid", adid}, {"device_id", ""}, {"t_nick", nick}});
        if (reply["info"]["errcode"] != "TRUE") return "";
        return reply["result"]["custno"].get<std::string>();
    }
    json gameInfo(const std::string& custno) {
        return action({{"flag", "gameinfo"}, {"custno", custno}, {"platform", "android"}});
    }

    /// The form of an "update_quest" setting one dinobot's stage clears (every other quest field
    /// empty).
    static httplib::Params updateStageForm(const std::string& custno, const std::string& dcode,
                                           const std::string& stage) {
        json data = json::object();
        for (const char* key :
             {"upgEqp", "slotEqp", "st", "stage", "tier", "win", "winning", "duziLv", "upgEqpD", "upgEqpC",
              "upgEqpB", "upgEqpA", "upgEqpS", "attUp", "defUp", "staUp", "sklUp"})
            data[key] = "";
        data["stage"] = stage;
        return {{"myObject",
                 json{{"flag", "update_quest"}, {"custno", custno}, {"dcode", dcode}, {"quest_data", data}}
                     .dump()}};
    }
    /// That update sent on the given client, so tests can write from several connections at once.
    json updateStage(httplib::Client& to, const std::string& custno, const std::string& dcode,
                     const std::string& stage) {
        return replyOf(to.Post((std::string(GameServer::ACTION_PATH) + "?ran=0.1").c_str(),
                               updateStageForm(custno, dcode, stage)));
    }
    json updateStage(const std::string& custno, const std::string& dcode, const std::string& stage) {
        return updateStage(*client, custno, dcode, stage);
    }

    static std::string code(const json& reply) { return reply["info"].value("errcode", ""); }

    std::vector<std::string> log() {
        std::lock_guard lock(logMutex);
        return logLines;
    }

    std::string dbPath = ":memory:";
    std::atomic<std::int64_t> now{START_TIME};
    std::unique_ptr<GameServer> game;
    std::shared_ptr<Random> random;
    std::unique_ptr<httplib::Client> client;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

}  // namespace server::testing
