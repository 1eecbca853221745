#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/runtime/TempFolder.hpp"
#include "platform/settings/Settings.hpp"

using platform::Settings;

namespace {

void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc);
    out << text;
}

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::resetForTests(); }
    void TearDown() override { Settings::resetForTests(); }
    test::TempFolder folder;
};

TEST_F(SettingsTest, LaterLayersWin) {
    auto dev = folder.path() / "dev.json";
    auto user = folder.path() / "user.json";
    writeFile(dev, R"({"server": {"action_url": "http://dev", "version_url": "http://dev-ver"},
                       "http": {"timeout_seconds": 30}, "app.id": "com.dev", "cipher": {"key": "k1"}})");
    writeFile(user, R"({"server.action_url": "http://user", "cipher": {"key": "k2"}})");
    auto& s = Settings::instance();
    ASSERT_TRUE(s.loadDefaults(dev));
    ASSERT_TRUE(s.loadUser(user));
    s.applyOverrides({"cipher.key=k3", "broken", "=nokey", "http.timeout_seconds=5"});

    EXPECT_EQ(s.text("server.version_url"), "http://dev-ver");  // only in the defaults
    EXPECT_EQ(s.text("server.action_url"), "http://user");      // user over defaults
    EXPECT_EQ(s.text("cipher.key"), "k3");                      // command line over user
    EXPECT_EQ(s.integer("http.timeout_seconds"), 5);
    EXPECT_EQ(s.text("app.id"), "com.dev");
    s.set("cipher.key", "k4");  // run time over everything
    EXPECT_EQ(s.text("cipher.key"), "k4");
    EXPECT_FALSE(s.has("broken"));
    EXPECT_EQ(s.text("missing", "fallback"), "fallback");

    // Reloading the user file keeps the command line above it.
    writeFile(user, R"({"http": {"timeout_seconds": 12}})");
    ASSERT_TRUE(s.loadUser(user));
    EXPECT_EQ(s.integer("http.timeout_seconds"), 5);
    EXPECT_EQ(s.text("server.action_url"), "http://dev");
}

TEST_F(SettingsTest, ValueReadings) {
    auto& s = Settings::instance();
    s.applyOverrides({"a=12.9", "b=abc", "c=yes", "d=off", "e=", "f=a=b"});
    EXPECT_EQ(s.integer("a"), 12);
    EXPECT_DOUBLE_EQ(s.number("a"), 12.9);
    EXPECT_EQ(s.integer("b", 7), 7);
    EXPECT_EQ(s.integer("missing", 30), 30);
    EXPECT_TRUE(s.flag("c"));
    EXPECT_FALSE(s.flag("d", true));
    EXPECT_TRUE(s.flag("b", true));
    EXPECT_TRUE(s.has("e"));
    EXPECT_EQ(s.text("e", "x"), "");
    EXPECT_EQ(s.text("f"), "a=b");
}

TEST_F(SettingsTest, MissingAndBrokenFiles) {
    auto& s = Settings::instance();
    EXPECT_TRUE(s.loadUser(folder.path() / "none.json")) << "no user file is the usual case";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.loadDefaults(folder.path() / "none.json"));
    auto broken = folder.path() / "broken.json";
    writeFile(broken, "{ not json");
    EXPECT_FALSE(s.loadUser(broken));
    writeFile(broken, "[1, 2]");
    EXPECT_FALSE(s.loadDefaults(broken));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(s.keys().empty());
}

TEST_F(SettingsTest, NotesAreNotLoadedAndNestedValuesFlatten) {
    auto dev = folder.path() / "dev.json";
    writeFile(dev,
              R"({"_note": "dev", "ads": {"_note": "x", "unity_ads_id": 5614053, "on": true, "rate": 0.5}})");
    auto& s = Settings::instance();
    ASSERT_TRUE(s.loadDefaults(dev));
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"ads.on", "ads.rate", "ads.unity_ads_id"}));
    EXPECT_EQ(s.text("ads.unity_ads_id"), "5614053");
    EXPECT_EQ(s.text("ads.on"), "true");
    EXPECT_EQ(s.text("ads.rate"), "0.5");
}

TEST_F(SettingsTest, TheDevelopmentFileHoldsEveryBuildSetting) {
    auto& s = Settings::instance();
    ASSERT_TRUE(s.loadDefaults(std::filesystem::path(DINO_SOURCE_DIR) / "settings/development.json"));
    for (const char* key :
         {"server.version_url", "server.action_url", "server.upload_url", "server.game_list_url",
          "server.more_games_url", "server.notice_image_url", "server.exit_icon_url", "app.id",
          "billing.public_key", "ads.admob_app_id", "ads.unity_ads_id", "offerwall.tapjoy_sdk_key"})
        EXPECT_FALSE(s.text(key).empty()) << key;
    EXPECT_EQ(s.integer("http.timeout_seconds"), 30);
    EXPECT_EQ(s.text("billing.public_key").size(), 392u);

    // The cipher alphabet holds each digit and letter exactly once; the key is 27
    // lower-case letters and digits, all from the alphabet.
    std::string alphabet = s.text("cipher.alphabet");
    ASSERT_EQ(alphabet.size(), 62u);
    std::string sorted = alphabet;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    std::string key = s.text("cipher.key");
    ASSERT_EQ(key.size(), 27u);
    for (char c : key) {
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << c;
        EXPECT_NE(alphabet.find(c), std::string::npos);
    }
    EXPECT_GT(s.integer("device.screen_width") * 480, s.integer("device.screen_height") * 800)
        << "the default window is wider than 5:3, so the wide stage is exercised";
}

}  // namespace
