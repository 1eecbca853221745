#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "game/net/ConnectTestEnv.hpp"
#include "game/roundtrip/InProcessServer.hpp"
#include "gameManager/BoardMgr.hpp"
#include "platform/net/Http.hpp"
#include "server/Database.hpp"
#include "server/GameServer.hpp"

/// The in-process server environment: the connect environment plus the local game server on a
/// loopback port of its own, on a clock the test sets (server seconds, from `START_TIME`), and
/// a new account there that the client takes as its own. The client still talks to the fake
/// transport until `useRealTransport`; the server stops after the one reset has ended every
/// request in flight.
class RoundTripTestEnv : public ConnectTestEnv {
  protected:
    static constexpr std::int64_t START_TIME = 1718150400;

    void TearDown() override {
        ConnectTestEnv::TearDown();
        mServer.stop();
    }

    /// Starts the server with this seed (and whatever else `config` sets) and makes the account.
    void startServer(server::ServerConfig config, const std::string& nick, const std::string& adid) {
        ASSERT_GT(mServer.start(std::move(config), server::ServerClock([this] { return mNow.load(); })), 0);
        mCustno = mServer.newAccount(nick, adid);
        ASSERT_FALSE(mCustno.empty());
        SaveMgr::getInstance().setCustno(mCustno);
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mServer.port());
        mClient->set_read_timeout(5);
    }
    /// Posts one action straight to the server, beside the game's own client.
    nlohmann::json post(const nlohmann::json& object) {
        httplib::Params params{{"myObject", object.dump()}};
        const auto res = mClient->Post(server::GameServer::ACTION_PATH, params);
        EXPECT_TRUE(res);
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    /// Carries every request the client has waiting on the fake transport to the server and
    /// its answer back.
    void carry() {
        for (int round = 0; round < 16 && !fake().pendingIds().empty(); ++round) ASSERT_TRUE(carryOldest());
    }
    /// Carries the oldest request waiting to the server and gives back the server's answer;
    /// none (and a failure) when it cannot.
    std::optional<nlohmann::json> carryOldest() {
        const auto ids = fake().pendingIds();
        if (ids.empty()) return std::nullopt;
        std::string body;
        for (const auto& s : fake().requests())
            if (s.id == ids.front()) body = s.request.field("myObject");
        httplib::Params params{{"myObject", body}};
        const auto res = mClient->Post(server::GameServer::ACTION_PATH, params);
        EXPECT_TRUE(res);
        if (!res) return std::nullopt;
        EXPECT_TRUE(fake().respond(ids.front(), res->status, res->body));
        return nlohmann::json::parse(res->body, nullptr, false);
    }
    static server::ServerConfig seeded(std::uint64_t seed) {
        server::ServerConfig config;
        config.seed = seed;
        return config;
    }

    /// The client's real transport, every endpoint pointed at the server.
    void useRealTransport() {
        platform::Http::resetForTests();
        mServer.pointClientAt();
    }
    /// Lets the real transport carry every request in flight and its answer back.
    static void finishInFlight() { platform::Http::finishInFlight(5.0); }
    /// A game-info load over the real transport; the server's clock comes back with it only
    /// when it was loaded.
    void reload() {
        BoardMgr::getInstance().setSvrTime(0);
        net().getGameInfo();
        finishInFlight();
        ASSERT_EQ(BoardMgr::getInstance().getSvrTime(), START_TIME);
    }
    /// Sets one column of the account's row on the server, behind the game's back.
    void setAccount(const char* column, std::int64_t value) {
        mServer->database()
            .prepare(std::string("UPDATE accounts SET ") + column + " = ?1 WHERE custno = ?2")
            .bind(1, value)
            .bind(2, std::stoll(mCustno))
            .run();
    }

    InProcessServer mServer;
    std::atomic<std::int64_t> mNow{START_TIME};
    std::string mCustno;
    /// A plain client of the server, for the test's own requests.
    std::unique_ptr<httplib::Client> mClient;
};
