#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/native/ExtensionContext.hpp"
#include "platform/runtime/NativeBitmap.hpp"

namespace platform {
class Event;
class Framework;
}  // namespace platform

class Game;

/// The application's entry object. Started on the runtime's native layer, it reads the
/// version, chooses the language, shows the start logo for at least 1.4 s, starts the display
/// framework with the root `Game` after 1.1 s on the 800x480 stage (852x480 on screens wider
/// than 800:480), hands over to the root and the version check when the logo time is over,
/// and then relays the back key, deactivation and activation for the rest of the run.
///
/// Its static fields are the process-wide constants every part reads; the stage metrics are
/// `StageMetrics`.
class Main {
  public:
    // ---- constants of the build ----
    static constexpr const char* GAME_ID = "kz";
    static constexpr const char* GAME_PUB = "KUV";
    static constexpr const char* PLATFORM = "android";
    static constexpr bool adFlag = true;
    /// The store application id, a setting of the build ("app.id").
    static std::string APP_ID();

    // ---- set during start-up ----
    static inline std::string GAME_VERSION_STR = "1.0.0";
    static inline double GAME_VERSION = 1;
    /// "ko", "ja" or "en"; "" until start-up sets it.
    static inline std::string LANG;
    static inline std::string AD_ID;
    static inline std::string DEVICE_ID;
    static inline int SAFE_HEIGHT = 0;

    /// The extension that delivers the advertising id, and its call and notice code.
    static constexpr const char* ADID_EXTENSION = "com.kuv.deviceid";
    static constexpr const char* ADID_CALL = "getAdid";
    static constexpr const char* ADID_STATUS = "adid";

    static constexpr double LOGO_SECONDS = 1.4;
    static constexpr double FRAMEWORK_DELAY = 1.1;
    static constexpr double LOGO_POLL = 0.1;
    static constexpr double LOGO_FADE = 0.3;

    /// The logical stage for a screen in device pixels.
    struct StageChoice {
        int width = 800;
        int height = 480;
        int widthFix = 0;
        /// Render mode and GPU profile chosen by the framework (screens above 2048 pixels).
        bool autoProfile = false;
    };

    /// major x 1000000 + minor x 1000 + patch; a missing or non-numeric part counts as 0.
    static int getVersionNum(std::string_view version);
    /// "ko" for a locale name holding "ko", else "ja" for one holding "ja", else "en".
    static std::string langOfLocale(std::string_view localeName);
    /// 852x480 with the offset 26 when the screen is strictly wider than 800:480, else 800x480.
    static StageChoice chooseStage(int screenWidth, int screenHeight);
    /// Every static field back to its initial value (tests).
    static void resetStatics();

    explicit Main(platform::Framework& framework);
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    /// The runtime has put the entry object on its stage: the first step of start-up.
    void start();

    /// Lets the root's whole tree take touches or not (the exit popup while it is open).
    void touchableGame(bool on);

    /// How long the framework takes to report its root after it starts (a slow graphics
    /// context); the next frame by default.
    void setRootReportDelay(double seconds) { mRootReportDelay = seconds; }

    // ---- state ----
    Game* game() const { return mGame.get(); }
    bool logoTimeOver() const { return mLogoTime; }
    /// The logo while it is on the native layer.
    const std::shared_ptr<platform::NativeBitmap>& logo() const { return mLogo; }
    bool frameworkStarted() const { return mFrameworkStarted; }
    /// "auto" when the framework chose its render mode and profile, else "".
    const std::string& renderProfile() const { return mRenderProfile; }
    /// True once the logo check passed and the root took over.
    bool handedOver() const { return mHandedOver; }

  private:
    void setAdid(const std::string& id);
    void setLocale();
    void endLogoTime();
    void startFramework();
    void createRoot();
    void chkLoaded();
    void removeLogo();
    void keyboardEvent(platform::Event& event);
    void deactivateHandler(platform::Event& event);
    void activateHandler(platform::Event& event);

    platform::Framework& mFramework;
    std::shared_ptr<Game> mGame;
    std::shared_ptr<platform::NativeBitmap> mLogo;
    platform::ExtensionContextPtr mDeviceId;
    std::string mRenderProfile;
    double mRootReportDelay = 0;
    bool mStarted = false;
    bool mLogoTime = false;
    bool mFrameworkStarted = false;
    bool mHandedOver = false;
    bool mListening = false;
};
