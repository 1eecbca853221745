#include <filesystem>

#include "platform/net/Picture.hpp"
#include "server/HouseAdTable.hpp"
#include "server/store/IconClickStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

namespace fs = std::filesystem;

/// The server's house ads and exit icons as the client meets them: the version check's rows,
/// the pictures they name (from the asset generator's folder) and the icon click log.
class HouseAdServingTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerConfig config;
        config.filesDir = (fs::path(DINO_BUILD_DIR) / "assets" / "generated" / "served").string();
        startServer(config);
    }
    json verChkResult() {
        json request = {
            {"info", {{"gid", "kz"}, {"flag", "verchk"}, {"pub", "KUV"}, {"platform", "android"}}},
            {"value", {{"adid", ""}, {"lang", "en"}, {"country", "US"}, {"ver", 1000000}}}};
        return versionCheck(request)["result"];
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(game->port()); }
    std::int64_t clicks(const std::string& gid) { return IconClickStore(game->database()).count(gid); }
};

TEST_F(HouseAdServingTest, EveryRowOfTheVersionCheckNamesAPictureTheServerServes) {
    const json result = verChkResult();
    const std::string folder = result["housead_path"].get<std::string>();
    ASSERT_EQ(folder.rfind(base(), 0), 0u);
    const json& ads = result["housead_list"];
    ASSERT_GE(ads.size(), 2u);
    bool ownRow = false;
    for (const json& row : ads) {
        SCOPED_TRACE(row.dump());
        for (const char* key : {"code", "url", "img", "title", "title_e"})
            EXPECT_TRUE(row[key].is_string()) << key;
        EXPECT_TRUE(row["score"].is_number());
        ownRow = ownRow || row["code"] == "kz";
        const std::string url = row["url"];
        EXPECT_TRUE(url.rfind("market://", 0) == 0 || url.rfind(base() + "/", 0) == 0) << url;
        auto picture = client->Get((folder.substr(base().size()) + row["img"].get<std::string>()).c_str());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
        auto decoded = platform::Picture::decode(picture->body);
        ASSERT_TRUE(decoded);
        EXPECT_GT(decoded->width, decoded->height) << "a banner";
    }
    EXPECT_TRUE(ownRow) << "the game's own row comes too; the client drops it";

    const json& icons = result["exit_house"];
    ASSERT_GE(icons.size(), 4u);
    for (const json& icon : icons) {
        SCOPED_TRACE(icon.dump());
        const std::string thumbnail = icon["thumbnail"];
        EXPECT_EQ(thumbnail.rfind(HouseAdTable::ICON_PATH, 0), 0u);
        EXPECT_TRUE(icon["code"].is_string());
        EXPECT_TRUE(icon["url"].is_string());
        auto picture = client->Get(thumbnail.c_str());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_TRUE(platform::Picture::decode(picture->body));
    }
}

TEST_F(HouseAdServingTest, TheIconClickLogKeepsEachClickWithItsDecodedCode) {
    struct Case {
        const char* query;
        const char* gid;
        std::int64_t kept;
    };
    const Case cases[] = {
        {"gid=hc&c_type=icon&ran=0.25", "hc", 1},
        {"gid=hc&c_type=icon&ran=0.5", "hc", 2},
        {"gid=a%26c_type%3Devil%20b&c_type=icon&ran=0.1", "a&c_type=evil b", 1},
        {"c_type=icon&ran=0.1", "", 0},  // no code
        {"gid=hc&ran=0.1", "hc", 2},     // no kind
        {"gid=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx&c_type=icon",
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto answer = client->Get((std::string(GameServer::ICON_LOG_PATH) + "?" + c.query).c_str());
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, "ok") << "every click is answered alike";
        EXPECT_EQ(clicks(c.gid), c.kept);
    }
}

}  // namespace
}  // namespace server::testing
