/*
 * Runs the interstitials and reward videos of two ad networks and pays out what a finished video
 * earned. At start preLoad sets up both networks and their listeners; init later brings the
 * server's weights and installs the interstitial gate on the game. A shown interstitial holds back
 * a screen change until its closed or failed event resumes it. A video is started by showVideoAd,
 * which stores the reward; network events then mark it as earned, and the payment happens only
 * when the video closes.
 */
#include "manager/AdMgr.hpp"

#include <cmath>
#include <cstdlib>

#include "Game.hpp"
#include "adixa/AdEvent.hpp"
#include "adixa/AdIXAANE.hpp"
#include "adixa/AdParams.hpp"
#include "manager/OfferwallMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "platform/native/StatusEvent.hpp"
#include "platform/random/Random.hpp"
#include "platform/settings/Settings.hpp"
#include "screens/InArena.hpp"
#include "ui/PopExit.hpp"
#include "ui/PopMsg.hpp"
#include "util/IxaUtil.hpp"
#include "util/ReplyValue.hpp"

namespace {

// Prefixes the key, so "unity_ads_id" is read from "ads.unity_ads_id".
std::string setting(const char* key) {
    return platform::Settings::instance().text(std::string("ads.") + key);
}

// What the video log calls each reward.
constexpr const char* LOG_BUFF = "ready_buff";
constexpr const char* LOG_BOX = "more_box";
constexpr const char* LOG_UNLOCK = "unlock";

// A number of the reply, or NaN for a value that is none or no number (every draw then fails).
double realAt(const nlohmann::json& result, const char* key) {
    if (!result.is_object() || !result.contains(key)) return std::nan("");
    const auto& value = result[key];
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        const double parsed = std::strtod(text.c_str(), &end);
        // The whole text must be a number: "0.3" gives 0.3, while "0.3x" and an empty text fall
        // through to NaN.
        if (!text.empty() && end && *end == '\0') return parsed;
    }
    return std::nan("");
}

}  // namespace

AdMgr::AdMgr() = default;

AdMgr::~AdMgr() {
    // The gate's lambda captures this manager, so the game has to drop it before the manager is
    // gone.
    if (mGame) mGame->setInterstitialGate(nullptr);
    if (mUnity) mUnity->removeEventListener(platform::StatusEvent::STATUS, this);
    // Checks for an existing instance first, so that teardown does not reach for an ad object that
    // is not there.
    if (mListening && AdIXAANE::hasInstance()) {
        AdIXAANE& ad = AdIXAANE::getInstance();
        for (const char* type :
             {AdEvent::INTERSTITIAL_CACHE_FAIL, AdEvent::INTERSTITIAL_CLOSED, AdEvent::INTERSTITIAL_SHOW_FAIL,
              AdEvent::VIDEO_ON_REWARDED, AdEvent::VIDEO_AD_CLOSED})
            ad.removeEventListener(type, this);
    }
    // A pending cache retry also captures this manager and must not fire after its destruction.
    platform::Tween::killOwnedBy(this);
}

platform::Random& AdMgr::random() {
    return mRandom ? *mRandom : platform::Random::cosmetic();
}

// The interstitial listeners are attached before the first cache request, so a failure of that
// very request already reaches onCacheFail and gets its retry.
void AdMgr::preLoad() {
    OfferwallMgr::getInstance().init();
    AdIXAANE& ad = AdIXAANE::getInstance();
    ad.init(setting("admob_app_id"));
    ad.initMedium(setting("admob_exit_id"), AdParams::SIZE_MEDIUM_RECTANGLE, AdParams::HALIGN_CENTER,
                  AdParams::VALIGN_TOP);
    ad.addEventListener(AdEvent::INTERSTITIAL_CACHE_FAIL, this, &AdMgr::onCacheFail);
    ad.addEventListener(AdEvent::INTERSTITIAL_CLOSED, this, &AdMgr::onInterstitialClosed);
    // A loaded interstitial that cannot show must not leave the screen change parked.
    ad.addEventListener(AdEvent::INTERSTITIAL_SHOW_FAIL, this, &AdMgr::onInterstitialShowFail);
    mListening = true;
    ad.cacheInterstitial(setting("admob_full_id"));
    prepareVideoAd();
}

void AdMgr::prepareVideoAd() {
    mVideoRewardConn = false;
    mUnity = platform::ExtensionContext::create(UNITY_CONTEXT_ID);
    // When the extension cannot be created mUnity stays null; unityReady then answers false and
    // the other network is the only one that can play.
    if (mUnity) {
        mUnity->addEventListener(platform::StatusEvent::STATUS, this, &AdMgr::onUnityStatus);
        mUnity->call("initialize", nlohmann::json::array({setting("unity_ads_id")}));
    }
    AdIXAANE& ad = AdIXAANE::getInstance();
    ad.initVideo();
    ad.loadVideo(setting("admob_video_id"));
    ad.addEventListener(AdEvent::VIDEO_ON_REWARDED, this, &AdMgr::onAdmobRewarded);
    ad.addEventListener(AdEvent::VIDEO_AD_CLOSED, this, &AdMgr::onAdmobClosed);
}

// Only the game currently held is forgotten, so a late call from an older game cannot detach its
// successor. The arena pointer came from that game's screens and is dropped with it.
void AdMgr::forgetGame(const Game* game) {
    if (!game || mGame != game) return;
    mGame = nullptr;
    mInArena = nullptr;
}

void AdMgr::init(const nlohmann::json& result, Main* main, Game* game) {
    mMain = main;
    // A replaced game loses its gate first, otherwise its screen changes would still ask this
    // manager while the events resume the new game.
    if (mGame && mGame != game) mGame->setInterstitialGate(nullptr);
    mGame = game;
    mInArena = game ? dynamic_cast<InArena*>(game->getScreen("arena").get()) : nullptr;
    if (game) game->setInterstitialGate([this] { return showFullBanner(); });
    _full_banner_prob = realAt(result, "full_banner_prob");
    if (result.is_object() && result.contains("exit_house"))
        PopExit::getInstance().loadIcon(result["exit_house"]);
    videoValueUnity = result.is_object() ? reply::intAt(result, "video_unity") : 0;
    videoValueAdmob = result.is_object() ? reply::intAt(result, "video_admob") : 0;
    buildOrder();
}

// Fills the list with each provider as often as its weight and shuffles it. Weights of 2 for admob
// and 1 for unity give three slots, two of them admob, so over one pass admob comes first twice. A
// weight of 0 or less adds no slot.
void AdMgr::buildOrder() {
    videoOrder.clear();
    for (int i = 0; i < videoValueAdmob; ++i) videoOrder.emplace_back("admob");
    for (int i = 0; i < videoValueUnity; ++i) videoOrder.emplace_back("unity");
    IxaUtil::shuffle(videoOrder, random());
    IxaUtil::shuffle(videoOrder, random());
}

void AdMgr::showMediumAd(bool show) {
    AdIXAANE& ad = AdIXAANE::getInstance();
    if (show)
        ad.showMedium(AdParams::HALIGN_CENTER, AdParams::VALIGN_TOP);
    else
        ad.hideMedium();
}

// True tells the gate's caller that an interstitial is on screen and the screen change must wait
// for backChangeScreen. A probability of -1 means the server's value. With 0.3 a draw of 0.2 shows
// the ad and 0.5 does not; a NaN probability fails every comparison.
bool AdMgr::showFullBanner(double prob) {
    if (mAdfreeFlag) return false;
    if (prob == -1) prob = _full_banner_prob;
    const double draw = random().next();
    AdIXAANE& ad = AdIXAANE::getInstance();
    if (prob > draw && ad.isInterstitial() == "TRUE") {
        ad.showInterstitial();
        return true;
    }
    return false;
}

void AdMgr::cacheNext() {
    AdIXAANE::getInstance().cacheInterstitial(setting("admob_full_id"));
}

// Each failure counts, and a retry is scheduled only while the count is below the limit: with a
// limit of 3 the first two failures retry and the third does not.
void AdMgr::onCacheFail(platform::Event&) {
    ++intersitialLoadFailCnt;
    if (intersitialLoadFailCnt < MAX_LOAD_FAILS)
        platform::Tween::delayedCall(
            LOAD_RETRY_SECONDS, [this] { cacheNext(); }, this);
}

// Requests the next interstitial, then resumes the screen change that was held back when this one
// was shown.
void AdMgr::onInterstitialClosed(platform::Event&) {
    cacheNext();
    if (mGame) mGame->backChangeScreen();
}

void AdMgr::onInterstitialShowFail(platform::Event&) {
    cacheNext();
    if (mGame) mGame->backChangeScreen();
}

bool AdMgr::unityReady() {
    if (!mUnity) return false;
    const auto ready = mUnity->call("isReady");
    // The type is tested first because reading a boolean out of another JSON type throws.
    return ready.is_boolean() && ready.get<bool>();
}

bool AdMgr::hasVideoAd() {
    // The same test showVideoAd makes: a provider weighted 0 never plays, so its loaded video
    // must not be offered either.
    return (videoValueUnity > 0 && unityReady()) ||
           (videoValueAdmob > 0 && AdIXAANE::getInstance().isVideo() == "TRUE");
}

// The reward is stored before the video starts, since the close event pays from it later. One slot
// is taken from the order and its provider tried first, then the other, so an unready provider
// does not block a ready one. If neither can play, the slot is used up and nothing is shown.
void AdMgr::showVideoAd(VideoReward reward) {
    mVideoReward = std::move(reward);
    if (videoOrder.empty()) buildOrder();
    std::string first;
    if (!videoOrder.empty()) {
        first = videoOrder.front();
        videoOrder.erase(videoOrder.begin());
    }
    // An empty slot, left when both weights are 0, takes the second branch, but the weight checks
    // below then refuse both providers.
    const std::vector<std::string> tries = first == "admob" ? std::vector<std::string>{"admob", "unity"}
                                                            : std::vector<std::string>{"unity", "admob"};
    AdIXAANE& ad = AdIXAANE::getInstance();
    for (const auto& provider : tries) {
        if (provider == "admob" && videoValueAdmob > 0 && ad.isVideo() == "TRUE") {
            ad.showVideo();
            return;
        }
        if (provider == "unity" && videoValueUnity > 0 && unityReady()) {
            mUnity->call("show");
            return;
        }
    }
}

// Only marks the reward as earned; paying waits for the close event, when the video is off the
// screen.
void AdMgr::onAdmobRewarded(platform::Event&) {
    mVideoRewardConn = true;
}

void AdMgr::onAdmobClosed(platform::Event&) {
    videoClosed("admob");
    // A video plays once, so the next one is loaded as soon as this one closes.
    AdIXAANE::getInstance().loadVideo(setting("admob_video_id"));
}

void AdMgr::onUnityStatus(platform::Event& event) {
    auto* status = dynamic_cast<platform::StatusEvent*>(&event);
    if (!status) return;
    // Completion only sets the flag and closing reads it, so a close without an earlier completion
    // counts as cancelled.
    if (status->code() == UNITY_COMPLETED) mVideoRewardConn = true;
    if (status->code() == UNITY_CLOSED) videoClosed("unity");
}

void AdMgr::videoClosed(const std::string& provider) {
    if (!mVideoRewardConn) {
        PopMsg::getInstance().init("cancel_video_item");
        return;
    }
    // Cleared before paying, so the next video has to earn its own reward.
    mVideoRewardConn = false;
    PopMsg::getInstance().destroy();
    payReward(provider);
}

void AdMgr::payReward(const std::string& provider) {
    // Recorded ahead of the connection check, so the entry exists even when nothing can be sent.
    mRewards.push_back({mVideoReward, provider});
    ConnectMgr& connect = ConnectMgr::getInstance();
    using Kind = VideoReward::Kind;
    // The buff is granted locally and therefore works without a connection; the server only gets a
    // log entry for it.
    if (mVideoReward.kind == Kind::BUFF && mInArena) mInArena->addFreeBuff();
    if (!connect.isReady()) return;
    // The chest, the crystals and the partner's rest are paid by the server's actions for them.
    switch (mVideoReward.kind) {
        case Kind::BUFF:
            connect.saveVideoLog(provider, LOG_BUFF);
            return;
        case Kind::BOX: {
            const std::string boxType = PopMsg::getInstance().getRewardBoxType();
            if (boxType.empty())
                platform::Log::warn("ad manager: a chest video without a chest; nothing opened");
            else
                connect.openBox("open_box_re", boxType);
            connect.saveVideoLog(provider, LOG_BOX);
            return;
        }
        // No separate log call here or for a named dinobot below: the provider travels with the
        // request itself.
        case Kind::CASH:
            connect.getVideoCash(provider, "rand_cash");
            return;
        case Kind::UNLOCK:
            if (mVideoReward.duziCode.empty()) {
                platform::Log::warn("ad manager: a partner video without a dinobot; nothing unlocked");
                connect.saveVideoLog(provider, LOG_UNLOCK);
            } else {
                connect.unlockSupportByVideo(provider, mVideoReward.duziCode);
            }
            return;
    }
}

void AdMgr::showExit() {
    PopExit::getInstance().init();
}
