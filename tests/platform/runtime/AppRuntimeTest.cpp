/*
 * Checks how the application runtime passes on focus changes, the back key, quit and keep-awake
 * requests, and how it answers for version, locale, screen size and links. The runtime, the
 * settings and the native layer are shared by the whole process, so the fixture resets them around
 * each test. Most tests call the runtime's notify and set methods directly and watch what
 * listeners or handlers receive. The last one attaches a headless framework instead, injects input
 * events and advances frames, so the same reports travel the whole way from the backend.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/settings/Settings.hpp"

using platform::AppRuntime;
using platform::Settings;

namespace {

// Clears the named environment variables for its lifetime and puts back their former state when it
// goes, including any a test has set meanwhile. Name each variable once: a repeat would be saved
// as unset, and restoring it last would lose the real value.
class EnvGuard {
  public:
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            // The value is copied before unsetenv, as the pointer from getenv may not outlive the
            // change. An empty optional means the variable was not set, which is different from
            // set to an empty string.
            mSaved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
            unsetenv(n);
        }
    }
    ~EnvGuard() {
        for (auto& [n, v] : mSaved) {
            // A variable that did not exist before is removed again rather than left empty.
            if (v)
                setenv(n.c_str(), v->c_str(), 1);
            else
                unsetenv(n.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

// Resets on both sides of a test, so that nothing left by an earlier one gets in and nothing gets
// out to the tests that follow. The log sink swallows messages during the test.
class AppRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AppRuntime::resetForTests();
        Settings::resetForTests();
        platform::NativeLayer::resetForTests();
        platform::Log::setSink([](const std::string&, const std::string&) {});
    }
    void TearDown() override {
        AppRuntime::resetForTests();
        Settings::resetForTests();
        platform::NativeLayer::resetForTests();
        platform::Log::setSink(nullptr);
    }
    AppRuntime& rt() { return AppRuntime::instance(); }
};

TEST_F(AppRuntimeTest, DeactivateAndActivateAreHeardOncePerChange) {
    std::vector<std::string> heard;
    rt().addEventListener(AppRuntime::DEACTIVATE, [&](platform::Event& e) { heard.push_back(e.type()); });
    rt().addEventListener(AppRuntime::ACTIVATE, [&](platform::Event& e) { heard.push_back(e.type()); });
    // The runtime starts out active, so this must not be heard; otherwise the list below would
    // begin with an extra "activate".
    rt().notifyActivate();  // already active
    rt().notifyDeactivate();
    rt().notifyDeactivate();  // focus lost, then minimised
    EXPECT_FALSE(rt().isActive());
    rt().notifyActivate();
    rt().notifyActivate();
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST_F(AppRuntimeTest, TheBackKeyCanBePrevented) {
    // With no listener the key counts as not handled, and the caller gets false. It turns true
    // only once a listener prevents the event's default.
    EXPECT_FALSE(rt().notifyBackKey());
    int presses = 0;
    rt().addEventListener(platform::KeyboardEvent::KEY_DOWN, [&](platform::Event& e) {
        auto& key = static_cast<platform::KeyboardEvent&>(e);
        if (key.keyCode() != platform::KeyboardEvent::BACK) return;
        ++presses;
        key.preventDefault();
        key.stopImmediatePropagation();
    });
    EXPECT_TRUE(rt().notifyBackKey());
    EXPECT_EQ(presses, 1);
}

TEST_F(AppRuntimeTest, QuitAndKeepAwakeReachTheirHandlers) {
    int quits = 0;
    std::vector<bool> awake;
    rt().setQuitHandler([&] { ++quits; });
    rt().setKeepAwakeHandler([&](bool on) { awake.push_back(on); });
    rt().setKeepAwake(true);
    rt().setKeepAwake(false);
    // Keeping the screen awake must not touch the quit flag, which is read both before and after
    // the request.
    EXPECT_FALSE(rt().quitRequested());
    rt().requestQuit();
    EXPECT_TRUE(rt().quitRequested());
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(awake, (std::vector<bool>{true, false}));
    EXPECT_FALSE(rt().keepAwake());
}

TEST_F(AppRuntimeTest, VersionLocaleAndScreen) {
    // Without a setting the version built into the program is used; the setting, once present,
    // wins at the next call.
    EXPECT_EQ(rt().version(), DINO_VERSION);
    Settings::instance().set("app.version", "1.10.5");
    EXPECT_EQ(rt().version(), "1.10.5");

    // The machine's own language would otherwise decide the answers below. With all three cleared
    // the locale falls back to en-US.
    EnvGuard env({"LC_ALL", "LC_MESSAGES", "LANG"});
    EXPECT_EQ(rt().localeName(), "en-US");
    // The encoding after the dot is dropped and the underscore becomes a hyphen.
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(rt().localeName(), "ja-JP");
    setenv("LC_MESSAGES", "C", 1);
    EXPECT_EQ(rt().localeName(), "ja-JP") << "the C locale names no language";
    // From weakest to strongest the sources are LANG, LC_MESSAGES, LC_ALL and the device.locale
    // setting; each step adds a stronger one while the weaker ones stay set.
    setenv("LC_ALL", "ko_KR.UTF-8", 1);
    EXPECT_EQ(rt().localeName(), "ko-KR");
    Settings::instance().set("device.locale", "en_GB");
    EXPECT_EQ(rt().localeName(), "en-GB");

    EXPECT_EQ(rt().screenWidth(), 852);
    EXPECT_EQ(rt().screenHeight(), 480);
    Settings::instance().set("device.screen_width", "1280");
    Settings::instance().set("device.screen_height", "720");
    EXPECT_EQ(rt().screenWidth(), 1280);
    // A size given directly outranks the settings, which still say 1280 by 720.
    rt().setScreenSize(1920, 1080);
    EXPECT_EQ(rt().screenWidth(), 1920);
    EXPECT_EQ(rt().screenHeight(), 1080);
}

TEST_F(AppRuntimeTest, OnlyWebAndStoreLinksOpen) {
    std::vector<std::string> opened;
    rt().setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    struct Case {
        const char* url;
        bool accepted;
        const char* opened;
    };
    // Web links pass unchanged, with the scheme matched in either case. Store links are rewritten
    // to the store's web pages, keeping their query. Other schemes, a missing host, and blanks or
    // line breaks within the link are refused.
    const Case cases[] = {
        {"http://example.com/more?LANG=ko", true, "http://example.com/more?LANG=ko"},
        {"HTTPS://example.com/a", true, "HTTPS://example.com/a"},
        {"market://details?id=com.example.game", true,
         "https://play.google.com/store/apps/details?id=com.example.game"},
        {"market://search?q=pub:Maker", true, "https://play.google.com/store/search?q=pub:Maker"},
        {"file:///etc/passwd", false, ""},
        {"javascript:alert(1)", false, ""},
        {"intent://x", false, ""},
        {"", false, ""},
        {"http://", false, ""},
        {"http://host/a b", false, ""},
        {"https://host/\n--flag", false, ""},
        {"ftp://host/file", false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rt().navigateToURL(c.url), c.accepted) << c.url;
    // Refused links are recorded too, with nothing as opened. The count must be right before the
    // loop below indexes the attempts, so a mismatch ends the test here.
    ASSERT_EQ(rt().urlAttempts().size(), std::size(cases));
    std::vector<std::string> expectedOpened;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(rt().urlAttempts()[i].url, cases[i].url);
        EXPECT_EQ(rt().urlAttempts()[i].accepted, cases[i].accepted);
        EXPECT_EQ(rt().urlAttempts()[i].opened, cases[i].opened);
        if (cases[i].accepted) expectedOpened.push_back(cases[i].opened);
    }
    EXPECT_EQ(opened, expectedOpened);
}

TEST_F(AppRuntimeTest, AttachedToAFrameworkItHearsTheBackendsReports) {
    platform::Framework framework(std::make_unique<platform::HeadlessBackend>(1280, 720), 852, 480);
    rt().attach(framework);
    // The width comes from the backend's 1280, not from the framework's own 852.
    EXPECT_EQ(rt().screenWidth(), 1280);
    std::vector<std::string> heard;
    rt().addEventListener(AppRuntime::DEACTIVATE, [&](platform::Event& e) { heard.push_back(e.type()); });
    rt().addEventListener(AppRuntime::ACTIVATE, [&](platform::Event& e) { heard.push_back(e.type()); });

    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Deactivate;
    framework.inject(e);
    e.kind = platform::InputEvent::Kind::Activate;
    framework.inject(e);
    // Both reports arrive within one frame and must be heard in order, not cancel each other out.
    framework.advanceFrame();
    EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate"}));

    // A back key that a runtime listener prevents does not quit; one nobody prevents does.
    platform::ListenerKey key = rt().addEventListener(
        platform::KeyboardEvent::KEY_DOWN,
        [](platform::Event& ev) { static_cast<platform::KeyboardEvent&>(ev).preventDefault(); });
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.keyCode = platform::KeyboardEvent::BACK;
    framework.inject(e);
    framework.advanceFrame();
    EXPECT_FALSE(framework.quitRequested());
    rt().removeEventListener(platform::KeyboardEvent::KEY_DOWN, key);
    // The same event goes in again; only the listener is gone, so that alone makes the difference
    // between staying and quitting.
    framework.inject(e);
    framework.advanceFrame();
    EXPECT_TRUE(framework.quitRequested());

    // Headless, links are recorded and never handed to a browser.
    EXPECT_TRUE(rt().navigateToURL("https://example.com"));
    // The framework is a local and is destroyed before TearDown runs, so the runtime is detached
    // while it still exists.
    rt().detach();
}

}  // namespace
