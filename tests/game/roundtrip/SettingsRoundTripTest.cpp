// The settings popup's logout and reset, played through the real root, message box and server
// client, with each request carried over HTTP to the in-process server and its answer back.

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
        ASSERT_TRUE(SaveMgr::getInstance().saveCustnoLocal());
        completeChange("introToSelect");
        // In the tutorial, so that the base screen's first visit sends nothing here.
        enterBaseQuietly();
        ASSERT_EQ(game().getNowScreen(), "Game");
        game().showCustomPopup("setup");
    }

    std::string accountOfDevice() {
        return post({{"flag", "chk_user_db"}, {"adid", ADID}, {"device_id", ""}})["result"].value("custno",
                                                                                                  "");
    }
    void confirm() {
        settle();
        pressOk();
    }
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
