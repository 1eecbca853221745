/*
 * Runs the ad manager against scripted AdMob and Unity extensions and checks which native calls it
 * makes and how it reacts to their notices. Interstitials are drawn by probability when the screen
 * changes and hold the change until the ad closes or fails to show. Videos are chosen by provider
 * weight, and their reward is paid on close. `preLoad` prepares the networks, then `init` supplies
 * probability and weights, so the fixture does the first and each test calls `start` for the
 * second if it needs it. Time advances only through `step`, which also delivers queued notices.
 */
#include <gtest/gtest.h>

#include "Game.hpp"
#include "adixa/AdIXAANE.hpp"
#include "game/RootTestEnv.hpp"
#include "gameManager/BuffMgr.hpp"
#include "manager/AdMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/random/Random.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "screens/InArena.hpp"
#include "ui/PopMsg.hpp"

namespace {

using Json = nlohmann::json;
using Steps = std::vector<std::pair<int, std::string>>;

/// The real ad manager over scripted ad networks, on the real root at the base screen.
class AdMgrTest : public RootTestEnv {
  protected:
    // The extensions and ad ids are set up before `preLoad`, which already calls the networks with
    // them. The two completed changes bring the game to the base screen, from where the tests
    // navigate.
    void SetUp() override {
        RootTestEnv::SetUp();
        auto& registry = platform::ExtensionRegistry::instance();
        mAd = registry.script(AdIXAANE::CONTEXT_ID);
        mUnity = registry.script(AdMgr::UNITY_CONTEXT_ID);
        // The answers read the members at the time of each call, so a test can make an ad appear
        // or vanish midway. AdMob answers with the texts "TRUE" and "FALSE", Unity with a JSON
        // boolean.
        mAd->onCall("isInterstitial", [this](const Json&) { return Json(mInterstitial ? "TRUE" : "FALSE"); });
        mAd->onCall("isVideo", [this](const Json&) { return Json(mAdmobVideo ? "TRUE" : "FALSE"); });
        mUnity->onCall("isReady", [this](const Json&) { return Json(mUnityVideo); });
        auto& settings = platform::Settings::instance();
        settings.set("ads.admob_exit_id", "exit/3");
        settings.set("ads.admob_full_id", "full/2");
        settings.set("ads.admob_video_id", "video/4");
        makeGame();
        completeChange("introToSelect");
        completeChange("selectToGame");
        AdMgr::getInstance().setRandom(&mRandom);
        AdMgr::getInstance().preLoad();
    }
    /// A frame, with the notices the networks sent during it.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            frame();
            // An emitted notice waits in the task queue. Without this call the manager would not
            // react to it, however many frames pass.
            platform::TaskQueue::runPending();
        }
    }
    void start(Json verChk) { AdMgr::getInstance().init(verChk, nullptr, &game()); }

    // Counts from the start of the test, including the calls made by `preLoad`, so most checks
    // compare against a count taken beforehand.
    int callsOf(const platform::ScriptedExtension& native, const std::string& name) const {
        int n = 0;
        for (const auto& call : native.calls())
            if (call.name == name) ++n;
        return n;
    }
    /// Frames of a change, written down when the parking, the screen or the change end moves.
    Steps watch(int frames, const std::function<void(int)>& at) {
        Steps steps;
        // The state is noted before the first frame, so whatever `navigate` has already changed
        // does not show up as a step.
        std::string parked = game().tempChangeScreen(), screen = game().getNowScreen();
        bool changing = game().isChanging();
        for (int f = 0; f < frames; ++f) {
            // The hook runs before its frame, so a notice sent at frame 30 takes effect in the
            // step numbered 30.
            at(f);
            step();
            if (game().tempChangeScreen() != parked)
                steps.emplace_back(f, game().tempChangeScreen().empty() ? "resumed" : "parked");
            if (game().getNowScreen() != screen) steps.emplace_back(f, "now " + game().getNowScreen());
            if (game().isChanging() != changing)
                steps.emplace_back(f, game().isChanging() ? "changing" : "done");
            parked = game().tempChangeScreen();
            screen = game().getNowScreen();
            changing = game().isChanging();
        }
        return steps;
    }

    // Kept so that tests can emit notices and inspect the calls of each network.
    std::shared_ptr<platform::ScriptedExtension> mAd;
    std::shared_ptr<platform::ScriptedExtension> mUnity;
    bool mInterstitial = true;
    bool mAdmobVideo = true;
    bool mUnityVideo = true;
    platform::Random mRandom{7};
};

TEST_F(AdMgrTest, PreparationCallsTheNetworksInOrder) {
    EXPECT_EQ(mAd->callNames(), (std::vector<std::string>{"init", "initMedium", "cacheInterstitial",
                                                          "initVideo", "loadVideo"}));
    // The second call is `initMedium`, and it has to carry the exit ad's id rather than the
    // full-screen or video id.
    EXPECT_EQ(mAd->calls()[1].args, Json::array({"exit/3", 2, 14, 10, nullptr}));
    EXPECT_EQ(mUnity->callNames(), (std::vector<std::string>{"initialize"}));
}

TEST_F(AdMgrTest, AParkedChangeResumesWhenTheAdClosesOrFailsToShow) {
    struct Case {
        const char* notice;
        bool loaded;
        Steps expected;
    };
    const Case cases[] = {
        {"INTERSTITIAL_CLOSED", true, {{0, "changing"}, {30, "resumed"}, {60, "now Stage"}, {60, "done"}}},
        {"INTERSTITIAL_SHOW_FAIL", true, {{0, "changing"}, {30, "resumed"}, {60, "now Stage"}, {60, "done"}}},
        // Nothing loaded: no ad, the change goes on at once.
        {"", false, {{0, "changing"}, {29, "now Stage"}, {29, "done"}}},
    };
    for (const Case& c : cases) {
        // The previous case ended on the stage screen. The way back runs with no interstitial
        // loaded, so that no ad can hold it.
        if (game().getNowScreen() != "Game") {
            mInterstitial = false;
            completeChange("stageToGame");
        }
        start({{"full_banner_prob", 1}, {"video_unity", 1}, {"video_admob", 1}});
        mInterstitial = c.loaded;
        const int caches = callsOf(*mAd, "cacheInterstitial");
        const int shows = callsOf(*mAd, "showInterstitial");
        // A draw of 0.5 is below the probability 1, so only `c.loaded` decides whether an ad
        // appears.
        mRandom.script({0.5});
        navigate("gameToStage");
        // `navigate` starts the change before `watch` takes its first look, so this step is added
        // by hand. The parking happens just as early, which is why the expected steps contain
        // "resumed" but no "parked".
        Steps steps{{0, "changing"}};
        for (auto& seen : watch(100, [&](int f) {
                 if (f == 30 && *c.notice) mAd->emitStatus(c.notice, "0");
             }))
            steps.push_back(seen);
        // The change itself takes 30 frames either way: frames 0 to 29 without an ad, and 31 to 60
        // when the ad ends at frame 30.
        EXPECT_EQ(steps, c.expected) << c.notice;
        EXPECT_EQ(callsOf(*mAd, "showInterstitial") - shows, c.loaded ? 1 : 0);
        // The next interstitial is asked for after a close or a failed show.
        EXPECT_EQ(callsOf(*mAd, "cacheInterstitial"), caches + (*c.notice ? 1 : 0)) << c.notice;
    }
}

TEST_F(AdMgrTest, NoInterstitialForAnAdFreeAccountOrALostDraw) {
    start({{"full_banner_prob", 0.5}});
    mRandom.script({0.5, 0.49});
    EXPECT_FALSE(AdMgr::getInstance().showFullBanner());  // 0.5 is not above 0.5
    EXPECT_TRUE(AdMgr::getInstance().showFullBanner());
    AdMgr::getInstance().setAdfree(true);
    // A draw of 0.0 would win against 0.5, so the refusal can only come from the ad removal.
    mRandom.script({0.0});
    EXPECT_FALSE(AdMgr::getInstance().showFullBanner());
    EXPECT_EQ(mRandom.scriptedLeft(), 1u);  // no draw after the ad removal
    // A missing probability fails every draw.
    AdMgr::resetInstance();
    // The new instance does not know the scripted generator, so it has to be handed over again.
    AdMgr::getInstance().setRandom(&mRandom);
    start(Json::object());
    EXPECT_FALSE(AdMgr::getInstance().showFullBanner());
}

TEST_F(AdMgrTest, ALoadFailureIsRetriedAfterTenSecondsFourTimesInARun) {
    const int caches = callsOf(*mAd, "cacheInterstitial");
    std::vector<int> retries;
    for (int fail = 1; fail <= 6; ++fail) {
        mAd->emitStatus("INTERSTITIAL_CACHE_FAIL", "3");
        platform::TaskQueue::runPending();
        const int before = callsOf(*mAd, "cacheInterstitial");
        // Ten seconds are 600 frames at 60 frames a second. After 599 no retry may have gone out;
        // the two frames that follow cross the mark.
        step(599);
        EXPECT_EQ(callsOf(*mAd, "cacheInterstitial"), before) << fail;
        step(2);
        retries.push_back(callsOf(*mAd, "cacheInterstitial") - caches);
    }
    // The numbers are running totals: failures one to four each bring a retry, while the fifth and
    // sixth add none, although the failure counter goes on to 6.
    EXPECT_EQ(retries, (std::vector<int>{1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(AdMgr::getInstance().loadFailCount(), 6);
}

TEST_F(AdMgrTest, TheProviderOrderFollowsTheWeightsUnderScriptedShuffles) {
    // Weights 2 (AdMob) and 3 (Unity): five entries; each shuffle draws four values.
    mRandom.script({0.0, 0.0, 0.0, 0.0, 0.99, 0.99, 0.99, 0.99});
    start({{"video_admob", 2}, {"video_unity", 3}});
    // Read before the first video plays, as it is compared below with the providers actually used.
    std::vector<std::string> order = AdMgr::getInstance().videoOrderLeft();
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(std::count(order.begin(), order.end(), "admob"), 2);
    std::vector<std::string> shown;
    for (int i = 0; i < 5; ++i) {
        const int admob = callsOf(*mAd, "showVideo");
        AdMgr::getInstance().showVideoAd(VideoReward::cash());
        // Only AdMob's count is looked at; if it did not rise, the video is booked as Unity's.
        // That suffices because the order is compared entry by entry.
        shown.push_back(callsOf(*mAd, "showVideo") > admob ? "admob" : "unity");
    }
    EXPECT_EQ(shown, order);
    // Both weights 0: nothing is ever shown.
    start({{"video_admob", 0}, {"video_unity", 0}});
    const int before = callsOf(*mAd, "showVideo") + callsOf(*mUnity, "show");
    AdMgr::getInstance().showVideoAd(VideoReward::cash());
    EXPECT_EQ(callsOf(*mAd, "showVideo") + callsOf(*mUnity, "show"), before);
}

TEST_F(AdMgrTest, AVideoOfAProviderWeightedZeroIsNeverOffered) {
    start({{"video_admob", 0}, {"video_unity", 1}});
    // AdMob still reports a loaded video here, but its weight of 0 keeps it out, so with Unity
    // empty there is nothing to offer.
    mUnityVideo = false;
    EXPECT_FALSE(AdMgr::getInstance().hasVideoAd()) << "the loaded admob video cannot play";
    mUnityVideo = true;
    EXPECT_TRUE(AdMgr::getInstance().hasVideoAd());
    mUnityVideo = false;
    AdMgr::getInstance().showVideoAd(VideoReward::cash());
    // Both totals are zero for the whole test: the request must not fall back to the provider
    // weighted 0.
    EXPECT_EQ(callsOf(*mAd, "showVideo") + callsOf(*mUnity, "show"), 0);
}

TEST_F(AdMgrTest, EachCallTypePaysOnCloseAfterItsRewardAndAnEarlyCloseCancels) {
    struct Case {
        const char* offer;  // the box's offer the video starts from
        VideoReward reward;
        const char* provider;
        bool watched;
    };
    const Case cases[] = {
        {"ready_video_buff", VideoReward::buff(), "admob", true},
        {"ready_video_box", VideoReward::box(), "unity", true},
        {"ready_video_cash", VideoReward::cash(), "admob", true},
        {"not_ready_ads", VideoReward::unlock("D0002"), "unity", true},
        {"ready_video_buff", VideoReward::buff(), "admob", false},
        {"ready_video_cash", VideoReward::cash(), "unity", false},
    };
    auto* arena = dynamic_cast<InArena*>(game().getScreen("arena").get());
    // Stops the test here, since the lines below use the screen through this pointer.
    ASSERT_NE(arena, nullptr);
    // The free buff is granted on the battle screen's pre-battle screen, which is drawn.
    BuffMgr::getInstance().init();
    arena->initialize();
    step(60);
    const auto freeBuffs = [] {
        int n = 0;
        for (int buff : {BuffMgr::SHOP_BUFF_ATT, BuffMgr::SHOP_BUFF_DEF, BuffMgr::SHOP_BUFF_STA})
            if (BuffMgr::getInstance().getShopBuff(buff) == BuffMgr::BUFF_IN_USE) ++n;
        return n;
    };
    for (const Case& c : cases) {
        const bool admob = std::string(c.provider) == "admob";
        // One weight is 1 and the other 0, which leaves the shuffle no choice and fixes the
        // provider for the case.
        start({{"video_admob", admob ? 1 : 0}, {"video_unity", admob ? 0 : 1}});
        // The offer is open when the video starts. A paid reward must close it; an early close
        // must leave the cancel message in its place.
        PopMsg::getInstance().init(c.offer);
        const std::size_t paid = AdMgr::getInstance().rewards().size();
        const int buffs = freeBuffs();
        const int loads = callsOf(*mAd, "loadVideo");
        auto& native = admob ? *mAd : *mUnity;
        const int shows = callsOf(native, admob ? "showVideo" : "show");
        AdMgr::getInstance().showVideoAd(c.reward);
        EXPECT_EQ(callsOf(native, admob ? "showVideo" : "show"), shows + 1);
        // The reward notice comes first and gets its own frame, then the close follows. A close
        // with no reward notice before it counts as cancelled.
        if (c.watched) native.emitStatus(admob ? "VIDEO_ON_REWARDED" : AdMgr::UNITY_COMPLETED);
        step();
        native.emitStatus(admob ? "VIDEO_AD_CLOSED" : AdMgr::UNITY_CLOSED);
        step();
        const std::string label = std::string(c.offer) + " " + c.provider;
        if (c.watched) {
            // Has to stop on failure, because `back()` on an empty list is undefined.
            ASSERT_EQ(AdMgr::getInstance().rewards().size(), paid + 1) << label;
            EXPECT_EQ(AdMgr::getInstance().rewards().back().reward, c.reward);
            EXPECT_EQ(AdMgr::getInstance().rewards().back().provider, c.provider);
            // Exactly one more shop buff is in use after a buff video; the other kinds leave the
            // number as it was.
            EXPECT_EQ(freeBuffs(), buffs + (c.reward.kind == VideoReward::Kind::BUFF ? 1 : 0)) << label;
            EXPECT_FALSE(PopMsg::getInstance().visible()) << label;
        } else {
            EXPECT_EQ(AdMgr::getInstance().rewards().size(), paid) << label;
            EXPECT_EQ(freeBuffs(), buffs) << label;
            EXPECT_TRUE(PopMsg::getInstance().visible()) << label;
            EXPECT_EQ(PopMsg::getInstance().type(), "cancel_video_item") << label;
            // Closes the cancel message so that it cannot be mistaken for a result of the next
            // case.
            PopMsg::getInstance().destroy();
        }
        // Every AdMob close loads the next AdMob video.
        EXPECT_EQ(callsOf(*mAd, "loadVideo"), loads + (admob ? 1 : 0)) << label;
    }
}

}  // namespace
