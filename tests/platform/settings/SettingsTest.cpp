/*
 * These tests cover a settings store that stacks four layers: a defaults file, a user file,
 * command-line items and values set at run time. A test writes JSON into a temporary folder, loads
 * it into the store and reads the values back by dotted key as text, integer, number or flag. The
 * store is one shared instance, so the fixture resets it around each test. Tests of bad input also
 * replace the log's sink for a while, to compare the warnings word for word. The last test reads
 * the real development settings from the source tree instead of a temporary file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/base/Log.hpp"
#include "platform/runtime/TempFolder.hpp"
#include "platform/settings/Settings.hpp"

using platform::Settings;

namespace {

// Truncating lets a test write the same path twice and leave only the second text. The stream
// closes as the function returns, so the text is in the file before the caller loads it.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::trunc);
    out << text;
}

class SettingsTest : public ::testing::Test {
  protected:
    // Resetting before as well as after means a test neither sees values set outside this fixture
    // nor leaves its own behind in the shared instance.
    void SetUp() override { Settings::resetForTests(); }
    void TearDown() override { Settings::resetForTests(); }
    test::TempFolder folder;
};

TEST_F(SettingsTest, LaterLayersWin) {
    auto dev = folder.path() / "dev.json";
    auto user = folder.path() / "user.json";
    // Nested objects and the ready-made dotted key "app.id" are mixed here on purpose: both forms
    // must end up under the same kind of dotted key.
    writeFile(dev, R"({"server": {"action_url": "http://dev", "version_url": "http://dev-ver"},
                       "http": {"timeout_seconds": 30}, "app.id": "com.dev", "cipher": {"key": "k1"}})");
    writeFile(user, R"({"server.action_url": "http://user", "cipher": {"key": "k2"}})");
    auto& s = Settings::instance();
    ASSERT_TRUE(s.loadDefaults(dev));
    ASSERT_TRUE(s.loadUser(user));
    // "broken" has no equals sign and "=nokey" has no name before it. Both must be passed over
    // without keeping the valid item after them from being applied.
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
    // No defaults are loaded here, and these keys are still accepted. "e=" gives a key with an
    // empty value, and "f=a=b" is split at its first equals sign, leaving "a=b" as the value.
    s.applyOverrides({"a=12.9", "b=abc", "c=yes", "d=off", "e=", "f=a=b"});
    // Reading as an integer drops the fraction, so 12.9 gives 12, not 13; the stored text is
    // unchanged and still reads as 12.9 below.
    EXPECT_EQ(s.integer("a"), 12);
    EXPECT_DOUBLE_EQ(s.number("a"), 12.9);
    // Text that is no number gives the caller's fallback, just as a missing key does on the next
    // line.
    EXPECT_EQ(s.integer("b", 7), 7);
    EXPECT_EQ(s.integer("missing", 30), 30);
    EXPECT_TRUE(s.flag("c"));
    // The fallback of true shows that "off" is really understood as false. "abc" on the next line
    // is neither yes nor no, so there the fallback decides.
    EXPECT_FALSE(s.flag("d", true));
    EXPECT_TRUE(s.flag("b", true));
    // An empty value counts as present, so the text read below is "" and not the fallback "x".
    EXPECT_TRUE(s.has("e"));
    EXPECT_EQ(s.text("e", "x"), "");
    EXPECT_EQ(s.text("f"), "a=b");
}

TEST_F(SettingsTest, MissingAndBrokenFilesAreWarnedWithWhatIsWrongAndWhere) {
    auto& s = Settings::instance();
    // A missing user file counts as success, whereas the loop below expects loadDefaults to return
    // false for a missing file.
    EXPECT_TRUE(s.loadUser(folder.path() / "none.json")) << "no user file is the usual case";
    auto broken = folder.path() / "broken.json";
    const std::string name = broken.string();
    struct Case {
        const char* text;  // the file, or none for a missing one
        // The expected text includes the position where parsing stopped. In "{ not json" the "n"
        // at column 3 could still begin "null", so the error comes at the "o" in column 4.
        std::string warning;
    } cases[] = {
        {nullptr, "settings: " + name + " not found"},
        {"{\n  \"server\": {\"embedded\": false,}\n}",
         "settings: " + name +
             " is not valid JSON (line 2, column 32: syntax error while parsing object key - unexpected '}'; "
             "expected string literal), ignored"},
        {"{ not json",
         "settings: " + name +
             " is not valid JSON (line 1, column 4: syntax error while parsing object key - invalid "
             "literal; last read: '{ no'; expected string literal), ignored"},
        {"", "settings: " + name +
                 " is not valid JSON (line 1, column 1: syntax error while parsing value - unexpected end of "
                 "input; expected '[', '{', or a literal), ignored"},
        {"[1, 2]", "settings: " + name + " holds a JSON array, not an object of settings, ignored"},
    };
    for (const auto& c : cases) {
        // The previous round's file has to go first, or the case without text would find a file
        // there.
        std::filesystem::remove(broken);
        if (c.text) writeFile(broken, c.text);
        std::vector<std::pair<std::string, std::string>> lines;
        // The sink writes into a vector that lives for this round only, so it is taken off again
        // right after the load and before the comparison.
        platform::Log::setSink([&](const std::string& level, const std::string& message) {
            lines.emplace_back(level, message);
        });
        EXPECT_FALSE(s.loadDefaults(broken));
        platform::Log::setSink(nullptr);
        EXPECT_EQ(lines, (std::vector<std::pair<std::string, std::string>>{{"warn", c.warning}}))
            << (c.text ? c.text : "(missing)");
    }
    // None of the failed loads may leave part of its content behind.
    EXPECT_TRUE(s.keys().empty());
}

TEST_F(SettingsTest, NotesAreNotLoadedAndNestedValuesFlatten) {
    auto dev = folder.path() / "dev.json";
    writeFile(dev,
              R"({"_note": "dev", "ads": {"_note": "x", "unity_ads_id": 5614053, "on": true, "rate": 0.5}})");
    auto& s = Settings::instance();
    ASSERT_TRUE(s.loadDefaults(dev));
    // The keys come back sorted, not in file order: the file has unity_ads_id first. "_note" is
    // missing at the top level and inside "ads" alike.
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"ads.on", "ads.rate", "ads.unity_ads_id"}));
    EXPECT_EQ(s.text("ads.unity_ads_id"), "5614053");
    EXPECT_EQ(s.text("ads.on"), "true");
    EXPECT_EQ(s.text("ads.rate"), "0.5");
}

TEST_F(SettingsTest, ValuesOfTheWrongKindOrUnknownKeysAreWarnedOnceAndTheDefaultKept) {
    auto dev = folder.path() / "dev.json";
    // The kind of each value in this defaults file decides what the later layers may put in its
    // place.
    writeFile(dev, R"({"http": {"timeout_seconds": 30}, "server": {"embedded": true, "url": "http://dev"}})");
    // A user file must match the default's JSON kind, so the string "5" is refused for a number. A
    // command-line item is plain text, so there "5" passes as a number and "off" as a flag, while
    // a text setting takes anything, even 8780.
    struct Case {
        const char* user;     // the user file, or none
        const char* setting;  // a --set item, or none
        const char* key;
        const char* value;    // what is read afterwards
        const char* warning;  // "" when the value is taken
    } cases[] = {
        {R"({"http": {"timeout_seconds": 5}})", nullptr, "http.timeout_seconds", "5", ""},
        {R"({"http.timeout_seconds": 2.5})", nullptr, "http.timeout_seconds", "2.5", ""},
        {R"({"http": {"timeout_seconds": "5"}})", nullptr, "http.timeout_seconds", "30",
         "settings: http.timeout_seconds in USER should be a number, not \"5\"; the default is kept"},
        {R"({"server": {"embedded": "no"}})", nullptr, "server.embedded", "true",
         "settings: server.embedded in USER should be true or false, not \"no\"; the default is kept"},
        {R"({"server": {"url": 8780}})", nullptr, "server.url", "http://dev",
         "settings: server.url in USER should be text, not 8780; the default is kept"},
        {R"({"server": {"ulr": "http://typo"}})", nullptr, "server.ulr", "",
         "settings: unknown key server.ulr in USER, ignored"},
        {nullptr, "http.timeout_seconds=5", "http.timeout_seconds", "5", ""},
        {nullptr, "http.timeout_seconds=soon", "http.timeout_seconds", "30",
         "settings: http.timeout_seconds in --set should be a number, not \"soon\"; the default is kept"},
        {nullptr, "server.embedded=off", "server.embedded", "off", ""},
        {nullptr, "server.embedded=maybe", "server.embedded", "true",
         "settings: server.embedded in --set should be true or false, not \"maybe\"; the default is kept"},
        {nullptr, "server.url=8780", "server.url", "8780", ""},
        {nullptr, "nothing.here=1", "nothing.here", "",
         "settings: unknown key nothing.here in --set, ignored"},
    };
    auto user = folder.path() / "user.json";
    for (const auto& c : cases) {
        Settings::resetForTests();
        // Warnings are given once for each message, so the record of those already given is
        // cleared to keep one case from silencing another.
        platform::Log::resetOnce();
        std::vector<std::string> lines;
        platform::Log::setSink(
            [&](const std::string&, const std::string& message) { lines.push_back(message); });
        auto& s = Settings::instance();
        ASSERT_TRUE(s.loadDefaults(dev));
        // Loaded twice: the warning comes once.
        for (int time = 0; time < 2; ++time) {
            writeFile(user, c.user ? c.user : "{}");
            // Loading succeeds even when a value in the file is refused: the bad value is dropped
            // and the rest of the file still counts.
            ASSERT_TRUE(s.loadUser(user));
            if (c.setting) s.applyOverrides({c.setting});
        }
        platform::Log::setSink(nullptr);
        EXPECT_EQ(s.text(c.key), c.value) << c.key;
        std::string expected = c.warning;
        // The path of the user file is known only at run time, so USER in the table stands for it.
        // Warnings about --set have no such mark and stay as written.
        if (auto at = expected.find("USER"); at != std::string::npos) expected.replace(at, 4, user.string());
        if (expected.empty())
            EXPECT_TRUE(lines.empty()) << c.key << ": " << (lines.empty() ? "" : lines.front());
        else
            EXPECT_EQ(lines, std::vector<std::string>{expected}) << c.key;
    }
    // Clearing the record once more lets later tests get warnings that were already given here.
    platform::Log::resetOnce();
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
    // The length and the sorted copy together prove the claim: 62 characters that sort into this
    // list of 62 different ones can hold no duplicate and no stranger. Sorting a copy keeps the
    // original.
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
    // This compares width / height with 800 / 480 by cross-multiplying, which avoids integer
    // division. A window of 1280x720 would pass, 614400 against 576000, and one of exactly 800x480
    // would not.
    EXPECT_GT(s.integer("device.screen_width") * 480, s.integer("device.screen_height") * 800)
        << "the default window is wider than 5:3, so the wide stage is exercised";
}

}  // namespace
