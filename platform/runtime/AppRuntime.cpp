/*
 * Holds the one application runtime and connects it to a framework. Attaching installs handlers
 * both ways: system events from the framework become state changes and dispatched events here,
 * while quit, keep-awake and link requests go out through handlers to the framework or its
 * backend. Those handlers capture references, so detach drops them before another framework is
 * wired or the runtime is replaced. Without a framework, requests are still recorded in the
 * fields, and device values come from settings, the environment or defaults.
 */
#include "platform/runtime/AppRuntime.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/net/Http.hpp"
#include "platform/render/Painter.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "platform/settings/Settings.hpp"

#ifndef DINO_VERSION
#define DINO_VERSION "1.0.0"
#endif

namespace platform {

namespace {

std::unique_ptr<AppRuntime>& runtimeSlot() {
    static std::unique_ptr<AppRuntime> runtime;
    return runtime;
}

std::string lowered(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "ko_KR.UTF-8@euro" -> "ko-KR"; "C" and "POSIX" say nothing about the user's language.
std::string normalisedLocale(std::string name) {
    // With neither character present, find_first_of gives npos and substr keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    std::replace(name.begin(), name.end(), '_', '-');
    return name;
}

}  // namespace

AppRuntime& AppRuntime::instance() {
    if (!runtimeSlot()) runtimeSlot() = std::make_unique<AppRuntime>();
    return *runtimeSlot();
}

void AppRuntime::resetForTests() {
    // The framework's event handler captures the old runtime's pointer, so it is detached before
    // that object is destroyed.
    if (runtimeSlot()) runtimeSlot()->detach();
    runtimeSlot() = std::make_unique<AppRuntime>();
}

void AppRuntime::notifyDeactivate() {
    // A window that loses focus and is then minimised reports twice; the app hears once.
    if (!mActive) return;
    // Set before dispatching, so a listener that causes another report does not trigger a second
    // event.
    mActive = false;
    dispatchEventWith(DEACTIVATE);
}

void AppRuntime::notifyActivate() {
    if (mActive) return;
    mActive = true;
    dispatchEventWith(ACTIVATE);
}

bool AppRuntime::notifyBackKey() {
    KeyboardEvent key(KeyboardEvent::KEY_DOWN, KeyboardEvent::BACK);
    dispatchEvent(key);
    return key.isDefaultPrevented();
}

void AppRuntime::requestQuit() {
    // The flag is set even with no handler, so quitRequested() still answers when nothing is
    // attached.
    mQuitRequested = true;
    if (mQuitHandler) mQuitHandler();
}

void AppRuntime::setKeepAwake(bool on) {
    mKeepAwake = on;
    if (mKeepAwakeHandler) mKeepAwakeHandler(on);
}

std::string AppRuntime::version() const {
    return Settings::instance().text("app.version", DINO_VERSION);
}

std::string AppRuntime::localeName() const {
    std::string configured = Settings::instance().text("device.locale");
    // A configured value ends the search: "C" gives en-US here without looking at the environment.
    if (!configured.empty())
        return normalisedLocale(configured).empty() ? "en-US" : normalisedLocale(configured);
    // The first variable that names a language wins. With LC_ALL="C" and LANG="ko_KR.UTF-8",
    // LC_ALL normalises to empty and is passed over, and the result is ko-KR.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string name = normalisedLocale(value);
        if (!name.empty()) return name;
    }
    return "en-US";
}

int AppRuntime::screenWidth() const {
    // Zero means no size has been set, so the setting is used, and a setting of zero or less falls
    // back to 852.
    if (mScreenWidth > 0) return mScreenWidth;
    long long w = Settings::instance().integer("device.screen_width", 852);
    return w > 0 ? static_cast<int>(w) : 852;
}

int AppRuntime::screenHeight() const {
    if (mScreenHeight > 0) return mScreenHeight;
    long long h = Settings::instance().integer("device.screen_height", 480);
    return h > 0 ? static_cast<int>(h) : 480;
}

void AppRuntime::setScreenSize(int width, int height) {
    // Negative sizes become 0, which sends the getters back to the settings.
    mScreenWidth = std::max(0, width);
    mScreenHeight = std::max(0, height);
}

std::string AppRuntime::timeZoneName() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_zone ? tm.tm_zone : "";
}

std::string AppRuntime::webFormOf(const std::string& marketUrl) {
    const std::string prefix = "market://";
    std::string rest = marketUrl.size() > prefix.size() ? marketUrl.substr(prefix.size()) : "";
    // "details?id=..." and "search?q=..." map one to one onto the store's web pages.
    if (rest.rfind("search", 0) == 0) return "https://play.google.com/store/" + rest;
    return "https://play.google.com/store/apps/" + rest;
}

bool AppRuntime::navigateToURL(const std::string& url) {
    UrlAttempt attempt;
    attempt.url = url;
    std::string lower = lowered(url);
    // Refuses an empty link and one holding a space, a control character or DEL. Comparing as
    // unsigned char lets bytes from 0x80 up, as in UTF-8 text, pass.
    bool clean = !url.empty() && std::none_of(url.begin(), url.end(), [](char c) {
        return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
    });
    // Schemes are matched on the lowered copy, but the link is opened with its original letter
    // case.
    bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool market = lower.rfind("market://", 0) == 0;
    attempt.accepted = clean && (web || market) && url.size() > (market ? 9u : 7u);
    if (!attempt.accepted) {
        Log::warn("refused to open the link " + url);
        mUrlAttempts.push_back(attempt);
        return false;
    }
    attempt.opened = market ? webFormOf(url) : url;
    mUrlAttempts.push_back(attempt);
    Log::info("opening " + attempt.opened);
    if (mUrlOpener) mUrlOpener(attempt.opened);
    return true;
}

void AppRuntime::pump() {
    Http::poll();
    TaskQueue::runPending();
}

void AppRuntime::attach(Framework& framework) {
    // Must come first: it clears the handlers, so running it later would undo the wiring below.
    detach();
    mFramework = &framework;
    Backend& backend = framework.backend();
    setScreenSize(backend.outputWidth(), backend.outputHeight());
    setQuitHandler([&framework] { framework.requestQuit(); });
    setKeepAwakeHandler([&backend](bool on) { backend.setKeepAwake(on); });
    // A headless backend gets no opener, so accepted links are only recorded.
    if (!backend.isHeadless()) {
        setUrlOpener([&backend](const std::string& url) { backend.openUrl(url); });
    }
    framework.setSystemEventHandler([this, &framework](const InputEvent& e) {
        switch (e.kind) {
            case InputEvent::Kind::Deactivate:
                notifyDeactivate();
                break;
            case InputEvent::Kind::Activate:
                notifyActivate();
                break;
            case InputEvent::Kind::Resize:
                setScreenSize(framework.backend().outputWidth(), framework.backend().outputHeight());
                break;
            // Leaving is the default action, taken only when no listener prevented the event.
            case InputEvent::Kind::KeyDown:
                // The stage did not prevent the back key; the runtime's listeners decide.
                if (e.keyCode == KeyboardEvent::BACK && !notifyBackKey()) requestQuit();
                break;
            case InputEvent::Kind::Quit:
                // Only the flag is set here; the quit handler is not called.
                mQuitRequested = true;
                break;
            default:
                break;
        }
    });
    mOverlayId = framework.addOverlay([](Painter& painter) { NativeLayer::instance().render(painter); });
}

void AppRuntime::detach() {
    if (!mFramework) return;
    // The stored pointer is only compared until it proves to be the current framework, so one that
    // is no longer current is not touched.
    if (Framework::current() == mFramework) {
        mFramework->setSystemEventHandler(nullptr);
        mFramework->removeOverlay(mOverlayId);
    }
    mFramework = nullptr;
    mOverlayId = 0;
    mQuitHandler = nullptr;
    mKeepAwakeHandler = nullptr;
    mUrlOpener = nullptr;
}

namespace {
// A new runtime, attached to no framework.
const GlobalState::Registration RUNTIME_STATE{"AppRuntime", GlobalState::Layer::SERVICES,
                                              [] { AppRuntime::resetForTests(); }};
}  // namespace

}  // namespace platform
