// The offerwall path end to end: the simulated offerwall credits crystals on the local server,
// the client's balance refresh brings them in, announces them in a toast and shows the
// balances the server holds.
#include <httplib.h>

#include "app/SimOfferwallExtension.hpp"
#include "extensions/ContactMgr.hpp"
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "manager/OfferwallMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/net/Http.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "server/GameServer.hpp"

namespace {

using Json = nlohmann::json;

class OfferwallRoundTripTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        server::ServerConfig config = seeded(42);
        // The secret the simulated offerwalls sign their credits with, as the settings share it.
        config.offerwallSecret = "round-trip-offerwall-secret";
        platform::Settings::instance().set("offerwall.credit_secret", config.offerwallSecret);
        startServer(std::move(config), "Rex", "ad-77");
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mServer->port());
        mClient->set_read_timeout(5);
        // Every request the client sends goes to the local server, unless the test drops it.
        fake().setResponder(
            [this](const platform::HttpRequest& request) -> std::optional<platform::HttpResponse> {
                if (mDropNext) {
                    mDropNext = false;
                    return platform::HttpResponse::failure("connection refused");
                }
                mSentObjects.push_back(request.field("myObject"));
                httplib::Params params{{"myObject", request.field("myObject")}};
                auto relayed = mClient->Post(
                    (std::string(server::GameServer::ACTION_PATH) + "?ran=0.5").c_str(), params);
                if (!relayed) return platform::HttpResponse::failure("no server");
                return platform::HttpResponse::answer(relayed->status, relayed->body);
            });
        mToasts = platform::ExtensionRegistry::instance().script(ContactMgr::CONTEXT_ID);
        SimOfferwallExtension::install();
        OfferwallMgr::getInstance().init();
    }
    void pump() {
        for (int i = 0; i < 5; ++i) {
            platform::Http::poll();
            stage().frame();
        }
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> texts;
        for (const auto& call : mToasts->calls()) texts.push_back(call.args.at(0).get<std::string>());
        return texts;
    }
    /// Taps an offer of the open offerwall panel (rows from the top, 68 px apart).
    static void tapOffer(int row) { platform::NativeLayer::instance().pointerUp(100, 150 + 68 * row); }

    std::unique_ptr<httplib::Client> mClient;
    bool mDropNext = false;
    std::vector<std::string> mSentObjects;
    std::shared_ptr<platform::ScriptedExtension> mToasts;
};

TEST_F(OfferwallRoundTripTest, ACompletedOfferComesInWithTheNextRefreshOnceAndWithAToast) {
    OfferwallMgr& offerwall = OfferwallMgr::getInstance();
    offerwall.showTNK();
    tapOffer(0);  // 10 crystals
    tapOffer(1);  // 30 crystals
    pump();
    ASSERT_EQ(mSentObjects.size(), 2u);
    EXPECT_EQ(Json::parse(mSentObjects[0])["flag"], "offerwall_credit");

    // The same transaction reported again credits nothing more.
    httplib::Params again{{"myObject", mSentObjects[0]}};
    auto repeat = mClient->Post((std::string(server::GameServer::ACTION_PATH) + "?ran=0.5").c_str(), again);
    ASSERT_TRUE(repeat);
    EXPECT_EQ(Json::parse(repeat->body)["result"]["credited"], 0);

    offerwall.chkUpRuby();  // the app comes back
    pump();
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Received 40 free crystals!"}));
    // The balance the server holds: the new account's crystals and the 40 credited.
    const Json info = Json::parse(
        mClient
            ->Post((std::string(server::GameServer::ACTION_PATH) + "?ran=0.5").c_str(),
                   httplib::Params{
                       {"myObject",
                        Json{{"flag", "gameinfo"}, {"custno", mCustno}, {"platform", "android"}}.dump()}})
            ->body);
    const Json& held = info["result"]["user_info"]["jewel"];
    EXPECT_EQ(DataMgr::getInstance().getJewel(),
              held.is_string() ? std::stoi(held.get<std::string>()) : held.get<int>());
    EXPECT_GE(DataMgr::getInstance().getJewel(), 40);
    EXPECT_FALSE(offerwall.pendingRefresh());

    // Back again without an offerwall opened: no request; a forced one brings nothing new.
    const std::size_t sent = mSentObjects.size();
    offerwall.chkUpRuby();
    pump();
    EXPECT_EQ(mSentObjects.size(), sent);
    const int jewel = DataMgr::getInstance().getJewel();
    offerwall.chkUpRuby(true);
    pump();
    EXPECT_EQ(mSentObjects.size(), sent + 1);
    EXPECT_EQ(toasts().size(), 1u);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), jewel);
}

TEST_F(OfferwallRoundTripTest, ALostRefreshIsAskedForAgainAndKoreanPlayersReadKorean) {
    Main::LANG = "ko";
    OfferwallMgr& offerwall = OfferwallMgr::getInstance();
    offerwall.showTNK();
    tapOffer(2);  // 5 crystals
    pump();
    mDropNext = true;
    offerwall.chkUpRuby();
    pump();
    EXPECT_TRUE(offerwall.pendingRefresh());
    EXPECT_TRUE(toasts().empty());
    offerwall.chkUpRuby();
    pump();
    EXPECT_FALSE(offerwall.pendingRefresh());
    EXPECT_EQ(toasts(), (std::vector<std::string>{"무료 보석 5개를 획득하였습니다!"}));
    Main::LANG = "en";
}

TEST_F(OfferwallRoundTripTest, AReplyWithoutABalanceLeavesThatBalance) {
    fake().setResponder(nullptr);
    DataMgr::getInstance().setGold(1234);
    DataMgr::getInstance().setJewel(77);
    OfferwallMgr::getInstance().chkUpRuby(true);
    answer("TRUE", {{"upjewel", 0}, {"jewel", 80}});
    EXPECT_EQ(DataMgr::getInstance().getGold(), 1234);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 80);
}

}  // namespace
