/*
 * Sends the version check and compares the reply with the server's settings: the current version
 * as one integer, the house ads, the exit icons and the ad probabilities. One test starts the
 * server with settings of its own to show that the reply follows them. The last one breaks a valid
 * request in one place at a time and expects E9003.
 */
#include "server/HouseAdTable.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

class VerChkActionTest : public ServerFixture {
  protected:
    // The version is taken as json so that a test can pass a text where a number belongs.
    static json request(const json& ver = 1000000) {
        return {{"info", {{"gid", "kz"}, {"flag", "verchk"}, {"pub", "KUV"}, {"platform", "android"}}},
                {"value", {{"adid", "ad-0001"}, {"lang", "en"}, {"country", "US"}, {"ver", ver}}}};
    }
};

TEST_F(VerChkActionTest, ReportsTheClientsOwnVersionAndTheAdSettings) {
    json reply = versionCheck(request());
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "verchk");
    const json& r = reply["result"];
    // The integer form of "1.0.0", as a number: the client compares it with its own.
    EXPECT_EQ(r["version"], 1000000);
    // The type needs a check of its own, because json compares 1000000 and 1000000.0 as equal.
    EXPECT_TRUE(r["version"].is_number_integer());
    // The server's own house ads and exit icons, with pictures on its own host.
    EXPECT_EQ(r["housead_list"], HouseAdTable::houseAds("http://127.0.0.1:" + std::to_string(game->port())));
    // Without this the comparison above would also hold for two empty lists.
    EXPECT_FALSE(r["housead_list"].empty());
    EXPECT_EQ(r["housead_path"], "http://127.0.0.1:" + std::to_string(game->port()) + "/housead/");
    EXPECT_EQ(r["housead_time"], 10);
    EXPECT_TRUE(r["housealert_prob"].is_number());
    EXPECT_DOUBLE_EQ(r["full_banner_prob"].get<double>(), 0.3);
    EXPECT_TRUE(r["full_banner_prob2"].is_number());
    EXPECT_TRUE(r.contains("admob_exit_house"));
    EXPECT_EQ(r["exit_house"], HouseAdTable::exitIcons("http://127.0.0.1:" + std::to_string(game->port())));
    EXPECT_FALSE(r["exit_house"].empty());
    EXPECT_EQ(r["video_unity"], 1);
    EXPECT_EQ(r["video_admob"], 1);
}

TEST_F(VerChkActionTest, CurrentVersionAndHouseAdsAreSettings) {
    ServerConfig config;
    config.currentVersion = "1.2.3";
    config.houseAdList = json::array({{{"code", "zz"},
                                       {"url", "http://127.0.0.1/more"},
                                       {"img", "zz.png"},
                                       {"title", "게임"},
                                       {"title_e", "Game"},
                                       {"score", 1}}});
    // The settings must be complete before this call, as the server is started with them.
    startServer(config);
    json reply = versionCheck(request());
    // Each part of the version takes three digits: 1 x 1000000 + 2 x 1000 + 3.
    EXPECT_EQ(reply["result"]["version"], 1002003);
    EXPECT_EQ(reply["result"]["housead_list"].size(), 1u);
}

TEST_F(VerChkActionTest, RefusesAMalformedVersionObject) {
    // Each bad request differs from the valid one in a single point: no value object, a version
    // sent as text, and an adid of 200 characters.
    json noValue = request();
    noValue.erase("value");
    json textVersion = request("1000000");
    json longAdid = request();
    longAdid["value"]["adid"] = std::string(200, 'a');
    for (const json& bad : {noValue, textVersion, longAdid}) {
        json reply = versionCheck(bad);
        EXPECT_EQ(code(reply), "E9003") << bad.dump();
        EXPECT_EQ(reply["info"]["flag"], "verchk");
    }
}

}  // namespace
}  // namespace server::testing
