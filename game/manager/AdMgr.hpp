#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "manager/VideoReward.hpp"
#include "platform/events/Event.hpp"
#include "platform/native/ExtensionContext.hpp"
#include "util/Singleton.hpp"

namespace platform {
class Random;
}
class Game;
class Main;
class InArena;

/// The ad manager: interstitials on some screen changes, the exit popup's medium rectangle and
/// rewarded videos from two providers (AdMob through the game's ad-mediation extension, Unity
/// Ads through its own). The server tunes the interstitial probability and the providers'
/// weights with the version check; a bought ad removal switches the interstitials off.
class AdMgr : public Singleton<AdMgr> {
  public:
    /// The Unity Ads extension and its vocabulary.
    static constexpr const char* UNITY_CONTEXT_ID = "com.unity3d.ads";
    static constexpr const char* UNITY_LOADED = "VIDEO_LOADED";
    static constexpr const char* UNITY_COMPLETED = "VIDEO_COMPLETED";
    static constexpr const char* UNITY_CLOSED = "VIDEO_CLOSED";
    /// Load failures after which an interstitial is asked for only after a close.
    static constexpr int MAX_LOAD_FAILS = 5;
    static constexpr double LOAD_RETRY_SECONDS = 10;

    /// A reward paid after a video: what it paid and the provider that played it.
    struct Reward {
        VideoReward reward;
        std::string provider;
    };

    AdMgr();
    ~AdMgr();

    /// Prepares every ad source; called once at start-up, before the display framework starts.
    void preLoad();
    /// Takes the version-check reply's `result` and the two roots; installs the interstitial
    /// gate on the root.
    void init(const nlohmann::json& result, Main* main, Game* game);
    /// The root is going: nothing here calls into it or its screens after this.
    void forgetGame(const Game* game);
    bool havePreload() const { return true; }
    void setAdfree(bool flag) { mAdfreeFlag = mAdfreeFlag || flag; }
    bool getAdFreeFlag() const { return mAdfreeFlag; }
    void showMediumAd(bool show);
    /// Maybe shows an interstitial; -1 means the server's probability.
    bool showFullBanner(double prob = -1);
    bool hasVideoAd();
    /// Plays a video from the next provider in the order; once watched to its end, its close
    /// pays this reward.
    void showVideoAd(VideoReward reward);
    /// Opens the exit popup, or closes it when it is open.
    void showExit();
    void prepareVideoAd();

    // ---- what tests and the shop read ----
    double fullBannerProb() const { return _full_banner_prob; }
    const std::vector<std::string>& videoOrderLeft() const { return videoOrder; }
    int loadFailCount() const { return intersitialLoadFailCnt; }
    /// The rewards paid in this run, in order.
    const std::vector<Reward>& rewards() const { return mRewards; }
    /// Uses this source for the interstitial draw and the provider shuffles.
    void setRandom(platform::Random* random) { mRandom = random; }

  private:
    void onCacheFail(platform::Event& event);
    void onInterstitialClosed(platform::Event& event);
    void onInterstitialShowFail(platform::Event& event);
    void onAdmobRewarded(platform::Event& event);
    void onAdmobClosed(platform::Event& event);
    void onUnityStatus(platform::Event& event);
    void cacheNext();
    void buildOrder();
    void videoClosed(const std::string& provider);
    void payReward(const std::string& provider);
    bool unityReady();
    platform::Random& random();

    double _full_banner_prob = 0.5;
    bool mAdfreeFlag = false;
    int intersitialLoadFailCnt = 0;
    int videoValueAdmob = 0;
    int videoValueUnity = 1;
    std::vector<std::string> videoOrder;
    VideoReward mVideoReward;
    bool mVideoRewardConn = false;
    Game* mGame = nullptr;
    Main* mMain = nullptr;
    InArena* mInArena = nullptr;

    platform::ExtensionContextPtr mUnity;
    platform::Random* mRandom = nullptr;
    bool mListening = false;
    std::vector<Reward> mRewards;
};
