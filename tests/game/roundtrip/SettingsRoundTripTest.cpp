// The settings popup's logout and reset, played through the real root, message box and server
// client, with each request carried over HTTP to the in-process server and its answer back.
#include <httplib.h>

#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "ui/PopSetup.hpp"

namespace {

class SettingsRoundTripTest : public RoundTripTestEnv {
  protected:
    static constexpr const char* ADID = "ad-settings";

    void SetUp() override {
        RoundTripTestEnv::SetUp();
        game().init();
        DuziMgr::getInstance().setDuziData(rosterList());
        startServer(seeded(3), "Rexy", ADID);
        mClient = std::make_unique<httplib::Client>("127.0.0.1", mServer->port());
        mClient->set_read_timeout(5);
        ASSERT_TRUE(SaveMgr::getInstance().saveCustnoLocal());
        completeChange("introToSelect");
        // In the tutorial, so that the base screen's first visit sends nothing here.
        enterBaseQuietly();
        ASSERT_EQ(game().getNowScreen(), "Game");
        game().showCustomPopup("setup");
    }

    nlohmann::json post(const nlohmann::json& object) {
        httplib::Params params{{"myObject", object.dump()}};
        const auto res = mClient->Post(server::GameServer::ACTION_PATH, params);
        EXPECT_TRUE(res);
        return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
    }
    /// Carries every request the client has waiting to the server and its answer back.
    void carry() {
        for (int round = 0; round < 16 && !fake().pendingIds().empty(); ++round) {
            const auto id = fake().pendingIds().front();
            std::string body;
            for (const auto& s : fake().requests())
                if (s.id == id) body = s.request.field("myObject");
            httplib::Params params{{"myObject", body}};
            const auto res = mClient->Post(server::GameServer::ACTION_PATH, params);
            ASSERT_TRUE(res);
            ASSERT_TRUE(fake().respond(id, res->status, res->body));
        }
    }
    std::string accountOfDevice() {
        return post({{"flag", "chk_user_db"}, {"adid", ADID}, {"device_id", ""}})["result"].value("custno",
                                                                                                  "");
    }
    void confirm() {
        settle();
        pressOk();
    }

    std::unique_ptr<httplib::Client> mClient;
};

TEST_F(SettingsRoundTripTest, LogoutLeavesTheAccountOnTheServerForTheDeviceToFindAgain) {
    const std::size_t sentBefore = sentCount();
    tapOn(game().popSetup()->logoutBtn());
    confirm();
    EXPECT_EQ(sentCount(), sentBefore);
    EXPECT_FALSE(storedFile("com.kuv.duzi.custno"));
    frame(40);
    EXPECT_EQ(game().getNowScreen(), "Intro");
    EXPECT_NE(accountOfDevice(), "none") << "the server still holds the account";
}

TEST_F(SettingsRoundTripTest, ResetDeletesTheAccountOnTheServerAndOnTheDevice) {
    ASSERT_NE(accountOfDevice(), "none");
    tapOn(game().popSetup()->initBtn());
    confirm();
    confirm();
    ASSERT_EQ(fake().pendingIds().size(), 1u);
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_FALSE(busy());
    EXPECT_FALSE(SaveMgr::getInstance().getCustno().has_value());
    EXPECT_FALSE(storedFile("com.kuv.duzi.custno"));
    frame(40);
    EXPECT_EQ(game().getNowScreen(), "Intro");
    EXPECT_FALSE(game().popSetup()->visible());
    EXPECT_EQ(accountOfDevice(), "none");
}

}  // namespace
