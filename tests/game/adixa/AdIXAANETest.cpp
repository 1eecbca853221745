/*
 * Tests the AdIXAANE wrapper in both directions: calls must reach the native extension by name, in
 * order and with their arguments, and status notices must come back as events. A scripted
 * extension stands in for the native half, so a test prepares answers or failures, calls the
 * singleton and reads what was recorded. The script must be registered before a test first calls
 * getInstance, because a wrapper made without it has no context. Notices wait for
 * TaskQueue::runPending, while a failed init is heard at once.
 */
#include <gtest/gtest.h>

#include "adixa/AdEvent.hpp"
#include "adixa/AdIXAANE.hpp"
#include "adixa/AdParams.hpp"
#include "game/GameTestEnv.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

using Json = nlohmann::json;

class AdIXAANETest : public GameTestEnv {
  protected:
    void SetUp() override {
        GameTestEnv::SetUp();
        mNative = platform::ExtensionRegistry::instance().script(AdIXAANE::CONTEXT_ID);
    }
    /// The events the wrapper dispatched, as type and data ("-" for none).
    std::vector<std::pair<std::string, std::string>>& listen(const std::vector<std::string>& types) {
        // The listeners append to mHeard and the caller holds a reference to that same vector, so
        // later events appear in it without another call.
        for (const auto& type : types)
            AdIXAANE::getInstance().addEventListener(type, this, [this](platform::Event& event) {
                // An event of another type and an AdEvent with null mData both record "-".
                auto* ad = dynamic_cast<AdEvent*>(&event);
                mHeard.emplace_back(event.type(), ad && ad->mData ? *ad->mData : "-");
            });
        return mHeard;
    }
    std::shared_ptr<platform::ScriptedExtension> mNative;
    std::vector<std::pair<std::string, std::string>> mHeard;
};

TEST_F(AdIXAANETest, EveryCallGoesOutByItsNameWithItsArgumentsInOrder) {
    mNative->answer("isInterstitial", "TRUE");
    mNative->answer("isVideo", "FALSE");
    AdIXAANE& ad = AdIXAANE::getInstance();
    ad.init("app~1");
    ad.initMedium("unit/3", AdParams::SIZE_MEDIUM_RECTANGLE, AdParams::HALIGN_CENTER, AdParams::VALIGN_TOP);
    ad.showMedium(AdParams::HALIGN_CENTER, AdParams::VALIGN_TOP);
    ad.hideMedium();
    ad.cacheInterstitial("unit/2");
    ad.showInterstitial();
    EXPECT_EQ(ad.isInterstitial(), "TRUE");
    ad.initVideo();
    ad.loadVideo("unit/4");
    ad.showVideo();
    EXPECT_EQ(ad.isVideo(), "FALSE");
    ad.show("unit/1", AdParams::SIZE_BANNER, AdParams::HALIGN_LEFT, AdParams::VALIGN_BOTTOM);
    ad.hide();

    // The trailing nulls are arguments the wrapper sends beyond those passed above. Constants
    // travel as plain numbers: SIZE_MEDIUM_RECTANGLE, HALIGN_CENTER and VALIGN_TOP go out as 2, 14
    // and 10.
    const std::vector<std::pair<std::string, Json>> expected{
        {"init", Json::array({"app~1"})},
        {"initMedium", Json::array({"unit/3", 2, 14, 10, nullptr})},
        {"showMedium", Json::array({14, 10})},
        {"hideMedium", Json::array()},
        {"cacheInterstitial", Json::array({"unit/2", nullptr})},
        {"showInterstitial", Json::array()},
        {"isInterstitial", Json::array()},
        {"initVideo", Json::array()},
        {"loadVideo", Json::array({"unit/4"})},
        {"showVideo", Json::array()},
        {"isVideo", Json::array()},
        {"show", Json::array({"unit/1", 1, 9, 12, nullptr})},
        {"hide", Json::array()},
    };
    // Stops the test on a mismatch, since the loop below indexes calls() by the expected count.
    ASSERT_EQ(mNative->calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(mNative->calls()[i].name, expected[i].first);
        EXPECT_EQ(mNative->calls()[i].args, expected[i].second) << expected[i].first;
    }
}

TEST_F(AdIXAANETest, TheSizeAndAlignmentCodesAreTheNativeHalfsOwn) {
    EXPECT_EQ((std::vector<int>{AdParams::SIZE_BANNER, AdParams::SIZE_MEDIUM_RECTANGLE,
                                AdParams::SIZE_FULL_BANNER, AdParams::SIZE_LEADERBOARD,
                                AdParams::SIZE_SMART_BANNER, AdParams::SIZE_WIDE_SKYSCRAPER,
                                AdParams::HALIGN_LEFT, AdParams::HALIGN_CENTER, AdParams::HALIGN_RIGHT,
                                AdParams::VALIGN_TOP, AdParams::VALIGN_MIDDLE, AdParams::VALIGN_BOTTOM}),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 9, 14, 11, 10, 15, 12}));
}

TEST_F(AdIXAANETest, NoticesBecomeEventsWithTheLevelOnlyWhereTheCodeCarriesIt) {
    // SOMETHING_ELSE has a listener too, so its absence from the result shows that an unknown code
    // dispatches nothing, not that nobody was listening.
    auto& heard = listen({AdEvent::INTERSTITIAL_CACHE_FAIL, AdEvent::VIDEO_AD_CLOSED, AdEvent::BANNER_OPENED,
                          AdEvent::INIT_OK, "SOMETHING_ELSE"});
    mNative->emitStatus("INTERSTITIAL_CACHE_FAIL", "3");
    mNative->emitStatus("VIDEO_AD_CLOSED", "7");
    mNative->emitStatus("BANNER_OPENED", "x");
    mNative->emitStatus("SOMETHING_ELSE", "1");
    EXPECT_TRUE(heard.empty());  // notices arrive on a later frame
    platform::TaskQueue::runPending();
    // The level "7" of VIDEO_AD_CLOSED is dropped, while "3" and even the non-numeric "x" pass
    // through as text.
    EXPECT_EQ(heard,
              (std::vector<std::pair<std::string, std::string>>{
                  {"INTERSTITIAL_CACHE_FAIL", "3"}, {"VIDEO_AD_CLOSED", "-"}, {"BANNER_OPENED", "x"}}));
}

TEST_F(AdIXAANETest, AFailedInitTellsWhyInItsOwnWords) {
    struct Case {
        int errorId;
        std::string text;
    };
    for (const Case& c : {Case{3500, "Isn't it clear, that ANDROID Extension will NOT work on PC/Mac???"},
                          Case{1, "ANE was not properly added to your project."}}) {
        // Each round needs a fresh wrapper. The reset also drops the script, so the extension is
        // registered again before getInstance.
        resetAll();
        mNative = platform::ExtensionRegistry::instance().script(AdIXAANE::CONTEXT_ID);
        mHeard.clear();
        // The scripted message "no" never reaches the event: the error id alone selects the text.
        mNative->failCall("init", c.errorId, "no");
        auto& heard = listen({AdEvent::INIT_FAIL});
        AdIXAANE::getInstance().init("app");
        EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{"INIT_FAIL", c.text}}))
            << c.errorId;
    }
}

TEST_F(AdIXAANETest, OneContextForAllCallsAndNoneWithoutTheExtension) {
    AdIXAANE& first = AdIXAANE::getInstance();
    EXPECT_EQ(&first, &AdIXAANE::getInstance());
    EXPECT_EQ(platform::ExtensionRegistry::instance().contextsMade(AdIXAANE::CONTEXT_ID), 1);

    // The script is deliberately not registered again here, so the next getInstance builds a
    // wrapper without a context. Calls on it must still return, and init reports INIT_FAIL once.
    resetAll();
    AdIXAANE& bare = AdIXAANE::getInstance();
    EXPECT_FALSE(bare.hasContext());
    EXPECT_EQ(bare.isInterstitial(), "");
    int fails = 0;
    bare.addEventListener(AdEvent::INIT_FAIL, this, [&](platform::Event&) { ++fails; });
    bare.init("app");
    EXPECT_EQ(fails, 1);
}

}  // namespace
