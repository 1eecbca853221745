/*
 * Simulates ad loading and showing for two extension kinds that share one class. A request arrives
 * through call(), a load finishes later in a delayed callback that sets a loaded flag and
 * notifies, and a show spends that flag and puts up a panel. Interstitials and videos share the
 * one panel member, so while either is up a further show is refused. Delayed callbacks hold a weak
 * pointer to mAlive and stop once the extension is gone. Unity differs from mediation in its event
 * names, its silent failures and its automatic reload after closing.
 */
#include "app/SimAdExtension.hpp"

#include <cmath>

#include "adixa/AdEvent.hpp"
#include "adixa/AdIXAANE.hpp"
#include "manager/AdMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/AppRuntime.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/NativeShape.hpp"
#include "platform/settings/Settings.hpp"

namespace {

const platform::Settings& settings() {
    return platform::Settings::instance();
}

double loadSeconds() {
    return settings().number("ads.sim.load_seconds", 1);
}

}  // namespace

SimAdExtension::SimAdExtension(Kind kind) : mKind(kind) {}

// Takes the panel and the medium rectangle off the native layer, which would otherwise go on
// showing them; both removals do nothing when none is up.
SimAdExtension::~SimAdExtension() {
    *mAlive = false;
    SimAdOverlay::removePanel(mPanel);
    hideMedium();
}

std::string SimAdExtension::failMode() {
    return settings().text("ads.sim.fail");
}

// Draws afresh for each load: at a rate of 0.25 a draw of 0.1 fills and one of 0.6 does not.
bool SimAdExtension::fills() const {
    return platform::Random::cosmetic().next() < settings().number("ads.sim.fill", 1);
}

// Names are compared one by one and an unknown one returns null without an error. Readiness is a
// JSON boolean for Unity but the text TRUE or FALSE for mediation, and INIT_OK is sent before the
// call returns.
nlohmann::json SimAdExtension::call(const std::string& name, const nlohmann::json&) {
    if (mKind == Kind::UNITY) {
        if (name == "initialize") loadVideo();
        if (name == "isReady") return mVideoLoaded;
        if (name == "show") showVideo();
        return nullptr;
    }
    if (name == "init") notify(AdEvent::INIT_OK, "");
    if (name == "showMedium") showMedium();
    if (name == "hideMedium") hideMedium();
    if (name == "cacheInterstitial") loadInterstitial();
    if (name == "isInterstitial") return mInterstitialLoaded ? "TRUE" : "FALSE";
    if (name == "showInterstitial") showInterstitial();
    if (name == "loadVideo") loadVideo();
    if (name == "isVideo") return mVideoLoaded ? "TRUE" : "FALSE";
    if (name == "showVideo") showVideo();
    return nullptr;
}

void SimAdExtension::loadInterstitial() {
    std::weak_ptr<bool> alive = mAlive;
    platform::Tween::delayedCall(loadSeconds(), [this, alive] {
        if (alive.expired()) return;
        if (failMode() == "load" || !fills()) {
            notify(AdEvent::INTERSTITIAL_CACHE_FAIL, "3");
            return;
        }
        mInterstitialLoaded = true;
        notify(AdEvent::INTERSTITIAL_CACHE_OK, "");
    });
}

void SimAdExtension::showInterstitial() {
    if (!mInterstitialLoaded || failMode() == "show" || mPanel.node) {
        // A refused show also discards a loaded interstitial, so another load is needed; a refused
        // video keeps its flag.
        mInterstitialLoaded = false;
        notify(AdEvent::INTERSTITIAL_SHOW_FAIL, "0");
        return;
    }
    mInterstitialLoaded = false;
    notify(AdEvent::INTERSTITIAL_OPENED, "");
    mPanel = SimAdOverlay::showPanel("ADVERTISEMENT", "A simulated interstitial ad. Close it to go on.",
                                     {{"Robot dinosaurs! Play now", nullptr}}, [this] {
                                         // The panel is cleared before the event, so a listener
                                         // that shows the next ad at once is not refused for an
                                         // open panel.
                                         SimAdOverlay::removePanel(mPanel);
                                         mPanel = {};
                                         notify(AdEvent::INTERSTITIAL_CLOSED, "");
                                     });
}

void SimAdExtension::showMedium() {
    if (mMedium) return;
    constexpr double W = 300, H = 250;
    mMedium = std::make_shared<platform::NativeNode>();
    auto box = platform::NativeShape::create();
    box->fillRect({0, 0, W, H}, 0xffffff, 1);
    box->fillRect({3, 3, W - 6, H - 6}, 0x3a5a80, 1);
    mMedium->addChild(box);
    if (auto text =
            SimAdOverlay::label("ADVERTISEMENT\nsimulated medium rectangle", W - 20, 60, 18, 0xffffff)) {
        text->x = 10;
        text->y = (H - 60) / 2;
        mMedium->addChild(text);
    }
    const auto& runtime = platform::AppRuntime::instance();
    mMedium->x = std::floor((runtime.screenWidth() - W) / 2);
    mMedium->y = 0;
    platform::NativeLayer::instance().root().addChild(mMedium);
    notify(AdEvent::MEDIUM_SHOW_OK, "");
}

void SimAdExtension::hideMedium() {
    if (!mMedium) return;
    mMedium->removeFromParent();
    mMedium.reset();
}

void SimAdExtension::loadVideo() {
    std::weak_ptr<bool> alive = mAlive;
    platform::Tween::delayedCall(loadSeconds(), [this, alive] {
        if (alive.expired()) return;
        const bool unity = mKind == Kind::UNITY;
        if (failMode() == "load" || !fills()) {
            if (!unity) notify(AdEvent::VIDEO_AD_FAILED_TO_LOAD, "");
            return;
        }
        mVideoLoaded = true;
        notify(unity ? AdMgr::UNITY_LOADED : AdEvent::VIDEO_AD_LOADED, "");
    });
}

void SimAdExtension::showVideo() {
    const bool unity = mKind == Kind::UNITY;
    if (!mVideoLoaded || failMode() == "show" || mPanel.node) {
        if (!unity) notify(AdEvent::VIDEO_SHOW_FAIL, "");
        return;
    }
    mVideoLoaded = false;
    mRewarded = false;
    mSecondsLeft = static_cast<int>(settings().integer("ads.sim.video_seconds", 5));
    if (!unity) notify(AdEvent::VIDEO_AD_OPENED, "");
    mPanel =
        SimAdOverlay::showPanel(unity ? "ADVERTISEMENT - video (Unity Ads)" : "ADVERTISEMENT - video (AdMob)",
                                "Reward in " + std::to_string(mSecondsLeft) + " s",
                                {{"A simulated rewarded video", nullptr}}, [this] { closeVideo(); });
    // Runs after mPanel is set, because tick() writes to its status line and its delayed step
    // stops when it has no node.
    tick();
}

// Shows the seconds left and books the next run a second later. From 5 it runs at 5, 4, 3, 2, 1
// and 0, and the reward event goes out at 0, five seconds after opening; a setting of 0 or less
// rewards at once.
void SimAdExtension::tick() {
    if (mSecondsLeft <= 0) {
        mRewarded = true;
        if (mPanel.setStatus) mPanel.setStatus("Reward earned - close the ad");
        notify(mKind == Kind::UNITY ? AdMgr::UNITY_COMPLETED : AdEvent::VIDEO_ON_REWARDED, "");
        return;
    }
    if (mPanel.setStatus) mPanel.setStatus("Reward in " + std::to_string(mSecondsLeft) + " s");
    std::weak_ptr<bool> alive = mAlive;
    platform::Tween::delayedCall(1, [this, alive] {
        // Closing the video clears the node, which ends the countdown before any reward.
        if (alive.expired() || !mPanel.node) return;
        --mSecondsLeft;
        tick();
    });
}

void SimAdExtension::closeVideo() {
    SimAdOverlay::removePanel(mPanel);
    mPanel = {};
    const bool unity = mKind == Kind::UNITY;
    notify(unity ? AdMgr::UNITY_CLOSED : AdEvent::VIDEO_AD_CLOSED, "");
    // Unity loads its next video by itself; AdMob waits to be asked.
    if (unity) loadVideo();
}

void SimAdExtension::install() {
    auto& registry = platform::ExtensionRegistry::instance();
    registry.add(AdIXAANE::CONTEXT_ID, [] { return std::make_unique<SimAdExtension>(Kind::MEDIATION); });
    registry.add(AdMgr::UNITY_CONTEXT_ID, [] { return std::make_unique<SimAdExtension>(Kind::UNITY); });
}
