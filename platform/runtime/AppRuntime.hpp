#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.hpp"

namespace platform {

class Framework;

/// The desktop stand-in for the phone's application runtime: activation and deactivation,
/// the back key, quit, keep-awake, the descriptor's version, the device locale and screen,
/// opening links outside the app, and the per-frame pump of asynchronous work.
///
/// Events dispatched on it: ACTIVATE and DEACTIVATE (plain events), and KeyboardEvent
/// KEY_DOWN with the BACK key code, whose default (leaving the app) a listener may prevent.
class AppRuntime : public EventDispatcher {
  public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";

    static AppRuntime& instance();
    /// A fresh runtime: active, nothing recorded, links recorded only, no framework.
    static void resetForTests();

    // Lifecycle, called by the backend's event loop (or by tests).
    /// The app left the foreground; repeated reports without an activation in between are one.
    void notifyDeactivate();
    void notifyActivate();
    bool isActive() const { return mActive; }
    /// Dispatches the back key; true when a listener prevented its default.
    bool notifyBackKey();
    /// Ends the app at the end of this frame.
    void requestQuit();
    bool quitRequested() const { return mQuitRequested; }
    void setQuitHandler(std::function<void()> handler) { mQuitHandler = std::move(handler); }

    /// The system's idle mode: keep-awake on or normal.
    void setKeepAwake(bool on);
    bool keepAwake() const { return mKeepAwake; }
    void setKeepAwakeHandler(std::function<void(bool)> handler) { mKeepAwakeHandler = std::move(handler); }

    // The application descriptor and the device.
    /// major.minor.patch: the "app.version" setting, else the project's version.
    std::string version() const;
    /// The device locale as "ll-CC" (ko-KR, ja-JP, en-US): the "device.locale" setting (the
    /// command line's --locale sets it), else LC_ALL, LC_MESSAGES or LANG, else en-US.
    std::string localeName() const;
    /// The screen in device pixels: the window once the framework is attached, else the
    /// "device.screen_width" and "device.screen_height" settings (852x480 by default).
    int screenWidth() const;
    int screenHeight() const;
    void setScreenSize(int width, int height);
    /// The device time zone's abbreviation now (KST, CET); the clock functions are in TimeZone.
    std::string timeZoneName() const;

    // Links outside the app.
    struct UrlAttempt {
        std::string url;
        bool accepted = false;
        /// What was opened: the URL itself, or a store link's web page.
        std::string opened;
    };
    /// Opens an http, https or market link in the browser or store; anything else is
    /// refused and logged. Every attempt is recorded. True when accepted.
    bool navigateToURL(const std::string& url);
    const std::vector<UrlAttempt>& urlAttempts() const { return mUrlAttempts; }
    /// Who opens accepted links (the window's browser launcher; none only records them).
    void setUrlOpener(std::function<void(const std::string&)> opener) { mUrlOpener = std::move(opener); }
    /// The web page of a store link ("market://details?id=x" gives the store's details page).
    static std::string webFormOf(const std::string& marketUrl);

    /// Once a frame: HTTP completions, then work queued for this frame.
    void pump();

    /// Wires the runtime to a framework: its system events, back key, quit, keep-awake,
    /// screen size, the native layer drawn above the stage, and (for a window) the browser.
    void attach(Framework& framework);
    void detach();

  private:
    bool mActive = true;
    bool mQuitRequested = false;
    bool mKeepAwake = false;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    std::function<void()> mQuitHandler;
    std::function<void(bool)> mKeepAwakeHandler;
    std::function<void(const std::string&)> mUrlOpener;
    std::vector<UrlAttempt> mUrlAttempts;
    Framework* mFramework = nullptr;
    int mOverlayId = 0;
};

}  // namespace platform
