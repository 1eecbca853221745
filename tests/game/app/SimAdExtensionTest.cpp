/*
 * Drives the simulated ad network through its extension context on a running app, and checks both
 * the notices it sends and the panel it draws. The fixture starts the app, installs the extension
 * and collects status codes in mNotices. Each test makes a call, steps frames so that timers and
 * queued tasks can run, and then compares the codes.
 */
#include <gtest/gtest.h>

#include "adixa/AdIXAANE.hpp"
#include "app/SimAdExtension.hpp"
#include "game/MainTestEnv.hpp"
#include "platform/native/ExtensionContext.hpp"
#include "platform/native/StatusEvent.hpp"
#include "platform/runtime/NativeLayer.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

/// The simulated ad network on the running app: what it answers and what it draws.
class SimAdExtensionTest : public MainTestEnv {
  protected:
    void SetUp() override {
        MainTestEnv::SetUp();
        auto& settings = platform::Settings::instance();
        settings.set("ads.sim.fill", "1");
        settings.set("ads.sim.load_seconds", "1");
        settings.set("ads.sim.video_seconds", "3");
        startMain(852, 480);
        while (!main().handedOver()) frame();
        SimAdExtension::install();
        mAd = platform::ExtensionContext::create(AdIXAANE::CONTEXT_ID);
        mAd->addEventListener(platform::StatusEvent::STATUS, this, [this](platform::Event& event) {
            if (auto* status = dynamic_cast<platform::StatusEvent*>(&event))
                mNotices.push_back(status->code());
        });
    }
    // Runs the queued tasks after each frame, so what one frame posts is handled before the next.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            frame();
            platform::TaskQueue::runPending();
        }
    }
    // Releases the pointer 20 pixels in from the top right corner of the 852 by 480 stage, at
    // (832, 20).
    void tapClose() { platform::NativeLayer::instance().pointerUp(852 - 20, 20); }

    platform::ExtensionContextPtr mAd;
    std::vector<std::string> mNotices;
};

TEST_F(SimAdExtensionTest, AnInterstitialLoadsShowsAsAPanelAndClosesOnItsButton) {
    EXPECT_EQ(mAd->call("isInterstitial"), "FALSE");
    mAd->call("cacheInterstitial", nlohmann::json::array({"full/2", nullptr}));
    // Loading is set to one second, which is 60 frames; the extra one lets the answer arrive.
    step(61);
    EXPECT_EQ(mNotices, (std::vector<std::string>{"INTERSTITIAL_CACHE_OK"}));
    EXPECT_EQ(mAd->call("isInterstitial"), "TRUE");
    mAd->call("showInterstitial");
    step(2);
    // Drawn again before the pixel is read, here and after closing; the mask then drops the top
    // byte and leaves the 24-bit colour.
    screen().draw();
    ASSERT_TRUE(framework().snapshot(testsupport::outputDir() / "sim_interstitial.png"));
    // The yellow band of the advertisement across the top.
    EXPECT_EQ(screen().pixel(400, 10) & 0xFFFFFF, 0xF0B020u);
    tapClose();
    step(2);
    EXPECT_EQ(mNotices.back(), "INTERSTITIAL_CLOSED");
    EXPECT_EQ(mAd->call("isInterstitial"), "FALSE");
    screen().draw();
    EXPECT_NE(screen().pixel(400, 10) & 0xFFFFFF, 0xF0B020u);
}

TEST_F(SimAdExtensionTest, AVideoRewardsOnlyWhenWatchedToTheEnd) {
    for (bool watch : {false, true}) {
        mNotices.clear();
        mAd->call("loadVideo", nlohmann::json::array({"video/4"}));
        step(61);
        ASSERT_EQ(mAd->call("isVideo"), "TRUE");
        mAd->call("showVideo");
        // Watched means 3 * 60 + 5 = 185 frames, just past the three-second video. Otherwise the
        // close comes after 60 frames, one second in.
        step(watch ? 3 * 60 + 5 : 60);
        if (!watch) {
            screen().draw();
            ASSERT_TRUE(framework().snapshot(testsupport::outputDir() / "sim_video.png"));
        }
        tapClose();
        step(2);
        // The reward is searched for in the whole list, because the close notice comes after it
        // and takes the last place.
        const bool rewarded =
            std::find(mNotices.begin(), mNotices.end(), "VIDEO_ON_REWARDED") != mNotices.end();
        EXPECT_EQ(rewarded, watch);
        EXPECT_EQ(mNotices.back(), "VIDEO_AD_CLOSED");
    }
}

TEST_F(SimAdExtensionTest, FailuresComeFromTheSettings) {
    platform::Settings::instance().set("ads.sim.fail", "load");
    mAd->call("cacheInterstitial", nlohmann::json::array({"full/2", nullptr}));
    step(61);
    EXPECT_EQ(mNotices, (std::vector<std::string>{"INTERSTITIAL_CACHE_FAIL"}));
    // The setting changes on an extension that is already installed. The load failure is still in
    // the list, so only the last notice is compared.
    platform::Settings::instance().set("ads.sim.fail", "show");
    mAd->call("showInterstitial");
    step(2);
    EXPECT_EQ(mNotices.back(), "INTERSTITIAL_SHOW_FAIL");
}

}  // namespace
