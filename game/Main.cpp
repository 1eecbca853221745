/*
 * Takes the app from launch to the running game through a chain of delayed calls, each step
 * scheduling the next. start() fills the statics and puts up the logo, startFramework() sizes the
 * stage and adds the root, createRoot() fetches that root, and chkLoaded() polls mLogoTime, which
 * a separate timer sets. With the default root delay, the root is fetched near 1.1 s, the logo
 * time ends at 1.4 s and the logo is gone between about 1.7 and 1.8 s. The platform handlers are
 * registered only in the second step, so they find a started framework.
 */
#include "Main.hpp"

#include <charconv>
#include <cmath>
#include <vector>

#include "Assets.hpp"
#include "Game.hpp"
#include "manager/AdMgr.hpp"
#include "manager/OfferwallMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/events/KeyboardEvent.hpp"
#include "platform/native/StatusEvent.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/settings/Settings.hpp"
#include "ui/PopExit.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

using platform::AppRuntime;
using platform::Tween;

namespace {

constexpr int DESIGN_WIDTH = 800;
constexpr int WIDE_WIDTH = 852;
constexpr int STAGE_HEIGHT = 480;
// Above this many pixels on a side the framework picks its own render mode and profile.
constexpr int AUTO_PROFILE_SIDE = 2048;

int versionPart(std::string_view text) {
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole part must be digits: "3b" stops short of the end and counts as 0, as does an empty
    // part.
    if (ec != std::errc() || ptr != text.data() + text.size()) return 0;
    return static_cast<int>(value);
}

}  // namespace

std::string Main::APP_ID() {
    return platform::Settings::instance().text("app.id");
}

int Main::getVersionNum(std::string_view version) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (parts.size() < 3) {
        std::size_t dot = version.find('.', from);
        parts.push_back(
            version.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos) break;
        from = dot + 1;
    }
    // Pads with empty views, which versionPart turns into 0: "1.2" gives 1002000, and "1.2.3"
    // gives 1002003. Versions compare correctly as numbers while minor and patch stay below 1000.
    parts.resize(3);
    long long number =
        1000000LL * versionPart(parts[0]) + 1000LL * versionPart(parts[1]) + versionPart(parts[2]);
    return static_cast<int>(number);
}

std::string Main::langOfLocale(std::string_view localeName) {
    // Matches anywhere in the name and is case-sensitive: "ko_KR" gives "ko", "fr_FR" falls
    // through to "en".
    if (localeName.find("ko") != std::string_view::npos) return "ko";
    if (localeName.find("ja") != std::string_view::npos) return "ja";
    return "en";
}

Main::StageChoice Main::chooseStage(int screenWidth, int screenHeight) {
    // Starts from the 800x480 defaults of StageChoice. A 1920x1080 screen gives 921600 > 864000
    // and goes wide; 1280x768 gives 614400 on both sides and stays at 800.
    StageChoice choice;
    // Strictly wider than 800:480, by exact integer arithmetic.
    if (static_cast<long long>(screenWidth) * STAGE_HEIGHT >
        static_cast<long long>(screenHeight) * DESIGN_WIDTH) {
        choice.width = WIDE_WIDTH;
        // Half of the 52 extra units, so 26 on either side of the 800-wide design.
        choice.widthFix = (WIDE_WIDTH - DESIGN_WIDTH) / 2;
    }
    choice.autoProfile = screenWidth > AUTO_PROFILE_SIDE || screenHeight > AUTO_PROFILE_SIDE;
    return choice;
}

void Main::resetStatics() {
    GAME_VERSION_STR = "1.0.0";
    GAME_VERSION = 1;
    LANG.clear();
    AD_ID.clear();
    DEVICE_ID.clear();
    SAFE_HEIGHT = 0;
}

Main::Main(platform::Framework& framework) : mFramework(framework) {}

Main::~Main() {
    // The delayed calls capture this, so they must be cancelled before the object goes. The logo's
    // fade is not registered under this owner and needs its own kill.
    Tween::killOwnedBy(this);
    if (mLogo) Tween::killTweensOf(mLogo);
    AppRuntime& runtime = AppRuntime::instance();
    // Set only in startFramework(), so an object destroyed earlier has no listeners to remove.
    if (mListening) {
        runtime.removeEventListener(platform::KeyboardEvent::KEY_DOWN, this, &Main::keyboardEvent);
        runtime.removeEventListener(AppRuntime::DEACTIVATE, this, &Main::deactivateHandler);
        runtime.removeEventListener(AppRuntime::ACTIVATE, this, &Main::activateHandler);
    }
    if (mDeviceId) mDeviceId->dispose();
    // Asks first, so that clearing the back pointer does not create the popup.
    if (PopExit::hasInstance()) PopExit::getInstance().setMain(nullptr);
    if (mLogo) mLogo->removeFromParent();
}

// ---- first step ----

void Main::start() {
    // A second call must not create another logo or schedule the timers twice.
    if (mStarted) return;
    mStarted = true;
    AppRuntime& runtime = AppRuntime::instance();
    const int screenWidth = runtime.screenWidth();
    const int screenHeight = runtime.screenHeight();

    GAME_VERSION_STR = runtime.version();
    GAME_VERSION = getVersionNum(GAME_VERSION_STR);

    DEVICE_ID = "";
    mDeviceId = platform::ExtensionContext::create(ADID_EXTENSION);
    if (mDeviceId) {
        // Listens before the call below, so an answer that arrives during the call is not missed.
        // Notices with another code are ignored.
        mDeviceId->addEventListener(platform::StatusEvent::STATUS, this, [this](platform::Event& event) {
            auto* status = dynamic_cast<platform::StatusEvent*>(&event);
            if (status && status->code() == ADID_STATUS) setAdid(status->level());
        });
        mDeviceId->call(ADID_CALL);
    } else {
        platform::Log::info("no advertising id on this device; the server checks go without one");
    }
    AdMgr::getInstance().preLoad();

    setLocale();

    auto logoAsset = Assets::create("logo");
    mLogo = platform::NativeBitmap::create(logoAsset.bitmap);
    mLogo->smoothing = true;
    // Stretched to the full screen in device pixels, whatever the picture's own proportions.
    mLogo->width = screenWidth;
    mLogo->height = screenHeight;
    platform::NativeLayer::instance().root().addChild(mLogo);
    mLogoTime = false;
    Tween::delayedCall(
        LOGO_SECONDS, [this] { endLogoTime(); }, this);

    auto popExit = PopExit::instancePtr();
    // The popup is a shared instance that may still hang under an earlier parent, so it is
    // detached before being placed at the screen's centre.
    popExit->removeFromParent();
    popExit->x = std::floor(screenWidth * 0.5);
    popExit->y = std::floor(screenHeight * 0.5);
    platform::NativeLayer::instance().root().addChild(popExit);
    popExit->setMain(this);

    SoundMgr::getInstance().init();
    Assets::setContentScaleFactor(1);

    Tween::delayedCall(
        FRAMEWORK_DELAY, [this] { startFramework(); }, this);
}

void Main::setAdid(const std::string& id) {
    AD_ID = id;
}

void Main::setLocale() {
    LANG = langOfLocale(AppRuntime::instance().localeName());
    // The source reads LANG at each call, so a later change of LANG is seen without registering
    // again.
    Lang::setSource([] { return LANG; });
}

void Main::endLogoTime() {
    mLogoTime = true;
}

// ---- second step ----

void Main::startFramework() {
    AppRuntime& runtime = AppRuntime::instance();
    const StageChoice choice = chooseStage(runtime.screenWidth(), runtime.screenHeight());
    mRenderProfile = choice.autoProfile ? "auto" : "";

    SAFE_HEIGHT = 0;
    // The stage width is published before the Game is built below, so screens that read the
    // metrics see the chosen width.
    StageMetrics::setStageWidth(choice.width);
    mFramework.stage().setStageSize(choice.width, choice.height);

    // Runs after the stage size is set, so the framework never starts on another size.
    mFramework.start();
    mFrameworkStarted = true;
    runtime.setKeepAwake(true);

    runtime.addEventListener(platform::KeyboardEvent::KEY_DOWN, this, &Main::keyboardEvent);
    runtime.addEventListener(AppRuntime::DEACTIVATE, this, &Main::deactivateHandler);
    runtime.addEventListener(AppRuntime::ACTIVATE, this, &Main::activateHandler);
    mListening = true;

    // The framework makes its root and adds it to the stage, where it builds every screen
    // and popup; it reports the root when its graphics context is ready.
    mFramework.stage().addChild(std::make_shared<Game>());

    Tween::delayedCall(
        mRootReportDelay, [this] { createRoot(); }, this);
}

// ---- third step ----

void Main::createRoot() {
    auto& stage = mFramework.stage();
    // The hand-over happens only if the first child of the stage is a Game; otherwise this step
    // ends without scheduling another.
    if (stage.numChildren() == 0) return;
    mGame = std::dynamic_pointer_cast<Game>(stage.getChildAt(0)->shared_from_this());
    if (!mGame) return;
    // The game gets its link to this object before chkLoaded() can call init() on it.
    mGame->setMain(this);
    chkLoaded();
}

void Main::chkLoaded() {
    // Tries again every LOGO_POLL seconds until endLogoTime() has run. Callers must have set
    // mGame, since it is used below without a check.
    if (!mLogoTime) {
        Tween::delayedCall(
            LOGO_POLL, [this] { chkLoaded(); }, this);
        return;
    }
    if (mLogo) {
        // The tween's functions hold their own copy of the pointer, so the bitmap outlives mLogo
        // for as long as the tween does.
        auto logo = mLogo;
        Tween::to(logo, LOGO_FADE,
                  {platform::TweenProperty::custom(
                      "tintAmount", [logo] { return logo->tintAmount; },
                      [logo](double v) { logo->tintAmount = v; }, 1.0)},
                  {.ease = platform::Ease::linear});
        Tween::delayedCall(
            LOGO_FADE, [this] { removeLogo(); }, this);
    }
    mHandedOver = true;
    // The title screen draws under the whitening logo.
    mGame->init();
    ConnectMgr::getInstance().chkVersion();
}

void Main::removeLogo() {
    if (!mLogo) return;
    // Removal is timed for the same moment as the end of the fade, so the tween may still be
    // active; it is stopped before the texture is disposed.
    Tween::killTweensOf(mLogo);
    mLogo->removeFromParent();
    if (const auto& texture = mLogo->texture()) texture->dispose();
    // Makes logo() return null and turns a repeated call into a no-op.
    mLogo.reset();
}

void Main::touchableGame(bool on) {
    // Does nothing until createRoot() has found the root.
    if (mGame) mGame->setTouchable(on);
}

// ---- platform events ----

void Main::keyboardEvent(platform::Event& event) {
    auto* key = dynamic_cast<platform::KeyboardEvent*>(&event);
    // Other keys pass through untouched, with their default action intact.
    if (!key || key->keyCode() != platform::KeyboardEvent::BACK) return;
    // The system must not close the app; the back key only toggles the exit popup.
    key->preventDefault();
    key->stopPropagation();
    AdMgr::getInstance().showExit();
}

void Main::deactivateHandler(platform::Event&) {
    AppRuntime::instance().setKeepAwake(false);
    // The game pauses while the framework still runs; activateHandler() mirrors this by restarting
    // the framework before the game continues. mGame is null if the app is deactivated before the
    // root is fetched.
    if (mGame) mGame->pauseGame();
    mFramework.stop();
}

void Main::activateHandler(platform::Event&) {
    mFramework.start();
    AppRuntime::instance().setKeepAwake(true);
    if (mGame) mGame->continueGame();
    // Runs on each activation, even when there is no game yet.
    OfferwallMgr::getInstance().chkUpRuby();
}

namespace {
// The values of the run before start-up sets them.
const platform::GlobalState::Registration MAIN_STATE{"Main", platform::GlobalState::Layer::GAME,
                                                     [] { Main::resetStatics(); }};
}  // namespace
