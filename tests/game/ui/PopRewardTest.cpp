// The reward popup in the real root, with the real message box and ad manager over a scripted
// AdMob extension, and the real server client against the local server in-process: a chest's
// reward, its video offer, and the second opening that a video watched to its end pays.
#include <gtest/gtest.h>

#include <string>

#include "adixa/AdIXAANE.hpp"
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "manager/AdMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "screens/InGame.hpp"
#include "ui/PopReward.hpp"

namespace {

using Json = nlohmann::json;

class PopRewardTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        startServer(seeded(7), "Rexy", "ad-pop-reward");
        useRealTransport();
        auto& registry = platform::ExtensionRegistry::instance();
        mAdmob = registry.script(AdIXAANE::CONTEXT_ID);
        mAdmob->onCall("isVideo", [this](const Json&) { return Json(mVideoReady ? "TRUE" : "FALSE"); });
        registry.script(AdMgr::UNITY_CONTEXT_ID)->onCall("isReady", [](const Json&) { return Json(false); });
        AdMgr::getInstance().preLoad();
        AdMgr::getInstance().init({{"video_admob", 1}, {"video_unity", 0}}, nullptr, &game());
        net().getGameInfo();
        finishInFlight();
        // The chest replies reach the reward popup through the drawn base screen.
        enterBaseQuietly();
        sound().clearLog();
    }

    PopReward& popup() { return *game().popReward(); }
    int videosShown() const {
        int n = 0;
        for (const auto& name : mAdmob->callNames())
            if (name == "showVideo") ++n;
        return n;
    }
    /// The video the ad manager started, closed after its reward or before it.
    void endVideo(bool toTheEnd) {
        if (toTheEnd) mAdmob->emitStatus("VIDEO_ON_REWARDED", "");
        platform::TaskQueue::runPending();
        mAdmob->emitStatus("VIDEO_AD_CLOSED", "");
        platform::TaskQueue::runPending();
        finishInFlight();
        finishInFlight();  // the video log after the chest
    }
    /// The last chest reply as the base screen showed it: a first opening ("open_box") offers
    /// the video, a second ("open_box_re") does not; and the chest type.
    std::vector<std::string> lastChest() {
        if (popup().getRewardBoxType().empty()) return {};
        return {popup().videoOffer() ? "open_box" : "open_box_re", popup().getRewardBoxType()};
    }
    bool shows(CommonBtn& button) { return button.visible() && popup().visible(); }

    std::shared_ptr<platform::ScriptedExtension> mAdmob;
    bool mVideoReady = true;
};

TEST_F(PopRewardTest, TheFirstOpeningOffersOneMoreOnlyWithAVideoReady) {
    struct Case {
        const char* name;
        bool videoOffer;
        bool videoReady;
        bool oneMore;
    };
    const Case cases[] = {
        {"a chest with a video ready", true, true, true},
        {"a chest with no video ready", true, false, false},
        {"a reward with no offer", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mVideoReady = c.videoReady;
        sound().clearLog();
        box().showPopReward(1, "<font color='#00F6FF'>30</font> Energy", c.videoOffer, "B");
        EXPECT_TRUE(popup().visible());
        EXPECT_TRUE(popup().armed());
        EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
        EXPECT_DOUBLE_EQ(popup().scaleX(), 0.5) << "it grows from half size";
        EXPECT_EQ(popup().rewardIcon().currentFrame(), 1);
        EXPECT_EQ(popup().titleTxt().text(), "Rewards");
        EXPECT_EQ(popup().msgTxt().text(), "<font color='#00F6FF'>30</font> Energy");
        EXPECT_TRUE(popup().msgTxt().isHtml());
        EXPECT_EQ(popup().getRewardBoxType(), "B");
        EXPECT_EQ(shows(popup().videoBtn()), c.oneMore);
        EXPECT_EQ(shows(popup().cancelBtn()), c.oneMore);
        EXPECT_EQ(shows(popup().okBtn()), !c.oneMore);
        frame(12);
        EXPECT_DOUBLE_EQ(popup().scaleX(), 1);
        stage().draw();
        ASSERT_TRUE(stage().framework().snapshot(testsupport::outputDir() /
                                                 (std::string("pop_reward_") + (c.oneMore ? "more" : "ok") +
                                                  (c.videoOffer ? "" : "_no_offer") + ".png")));
        // A video that comes ready later adds no button.
        mVideoReady = true;
        frame(2);
        EXPECT_EQ(shows(popup().videoBtn()), c.oneMore);
        sound().clearLog();
        tapOn(c.oneMore ? popup().cancelBtn() : popup().okBtn());
        EXPECT_FALSE(popup().visible());
        EXPECT_FALSE(popup().armed());
        EXPECT_EQ(plays(SoundMgr::SOUND_POP_CLOSE), 1);
        EXPECT_EQ(popup().getRewardBoxType(), "B") << "kept after closing";
    }
}

// A chest from the server, its "One More!" asked and cancelled, a video closed early, then a
// video watched to its end: the server opens the same chest again, and its reward shows OK alone.
TEST_F(PopRewardTest, TheSecondOpeningFollowsAFullView) {
    net().openBox("open_box", "A");
    finishInFlight();
    ASSERT_EQ(lastChest(), (std::vector<std::string>{"open_box", "A"}));
    // The base screen's chest reveal shows the first reward with its video offer.
    box().showPopReward(0, "<font color='#00F6FF'>500</font> Gold", true, "A");
    frame(12);
    ASSERT_TRUE(shows(popup().videoBtn()));

    // Asked, then cancelled: the popup is as it was.
    tapOn(popup().videoBtn());
    settle();
    EXPECT_EQ(shown(), "ready_video_box");
    pressCancel();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(shows(popup().videoBtn()));
    EXPECT_EQ(videosShown(), 0);

    // Closed before its end: the message says so and "One More!" stays.
    tapOn(popup().videoBtn());
    settle();
    pressOk();
    EXPECT_EQ(videosShown(), 1);
    EXPECT_EQ(shown(), "ready_video_box") << "open while the video plays";
    endVideo(false);
    EXPECT_EQ(shown(), "cancel_video_item");
    pressOk();
    EXPECT_TRUE(shows(popup().videoBtn()));

    // Watched to its end: the same chest again, for free.
    const DataMgr& data = DataMgr::getInstance();
    const int held = data.getGold() + data.getEnergy() + data.getJewel() + data.free_ge() + data.free_ee();
    tapOn(popup().videoBtn());
    settle();
    pressOk();
    endVideo(true);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(lastChest(), (std::vector<std::string>{"open_box_re", "A"}));
    EXPECT_GT(data.getGold() + data.getEnergy() + data.getJewel() + data.free_ge() + data.free_ee(), held);
    // The reveal shows the second reward in the popup still open, with no offer.
    sound().clearLog();
    box().showPopReward(2, "<font color='#00F6FF'>3</font> Crystals", false, "A");
    EXPECT_EQ(plays(SoundMgr::SOUND_POP_OPEN), 1);
    EXPECT_FALSE(shows(popup().videoBtn()));
    EXPECT_FALSE(shows(popup().cancelBtn()));
    EXPECT_TRUE(shows(popup().okBtn()));
    frame(12);
    tapOn(popup().okBtn());
    EXPECT_FALSE(popup().visible());
}

}  // namespace
