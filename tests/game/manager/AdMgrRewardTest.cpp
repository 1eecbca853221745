// What a rewarded video watched to the end asks of the server, per call type, through the real
// ad manager over a scripted AdMob extension and the real server client on the fake transport.
#include <gtest/gtest.h>

#include "adixa/AdIXAANE.hpp"
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BuffMgr.hpp"
#include "manager/AdMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"

namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

class AdMgrRewardTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        auto& registry = platform::ExtensionRegistry::instance();
        mAd = registry.script(AdIXAANE::CONTEXT_ID);
        mAd->onCall("isVideo", [](const Json&) { return Json("TRUE"); });
        registry.script(AdMgr::UNITY_CONTEXT_ID)->onCall("isReady", [](const Json&) { return Json(false); });
        AdMgr::getInstance().preLoad();
        AdMgr::getInstance().init({{"video_admob", 1}, {"video_unity", 0}}, nullptr, &game());
        // The free buff is granted on the battle screen's pre-battle screen, which is drawn.
        BuffMgr::getInstance().init();
        game().inArena()->initialize();
        frame(60);
    }
    /// The shop buffs a video made free.
    static int freeBuffs() {
        int n = 0;
        for (int buff : {BuffMgr::SHOP_BUFF_ATT, BuffMgr::SHOP_BUFF_DEF, BuffMgr::SHOP_BUFF_STA})
            if (BuffMgr::getInstance().getShopBuff(buff) == BuffMgr::BUFF_IN_USE) ++n;
        return n;
    }

    /// An AdMob video for the call type, closed after its reward or before it.
    void watch(const VideoReward& reward, bool toTheEnd = true) {
        AdMgr::getInstance().showVideoAd(reward);
        if (toTheEnd) mAd->emitStatus("VIDEO_ON_REWARDED", "");
        platform::TaskQueue::runPending();
        mAd->emitStatus("VIDEO_AD_CLOSED", "");
        platform::TaskQueue::runPending();
    }
    /// Ends every request still waiting with a transport error (a log's end lets its unlock
    /// go, which ends the same way), then forgets what went out.
    void drain() {
        for (int round = 0; round < 4 && !fake().pendingIds().empty(); ++round)
            for (auto id : fake().pendingIds()) fake().fail(id);
        box().destroy();
        fake().clearRecord();
    }
    /// What went out, in order: each request's object without the account number.
    std::vector<Ordered> sentObjects() const {
        std::vector<Ordered> objects;
        for (std::size_t i = 0; i < sentCount(); ++i) {
            Ordered o = object(i);
            EXPECT_EQ(o.value("custno", ""), CUSTNO);
            o.erase("custno");
            objects.push_back(o);
        }
        return objects;
    }

    std::shared_ptr<platform::ScriptedExtension> mAd;
};

TEST_F(AdMgrRewardTest, EachCallTypeAsksTheServerForItsRewardAndLogsItsKind) {
    struct Case {
        VideoReward reward;
        bool toTheEnd;
        std::vector<Ordered> sent;
        int freeBuffs;
    };
    const std::vector<Case> cases = {
        {VideoReward::buff(),
         true,
         {{{"flag", "video_log"}, {"video_type", "admob"}, {"call_type", "ready_buff"}}},
         1},
        {VideoReward::box(),
         true,
         {{{"flag", "open_box_re"}, {"box_type", "B"}},
          {{"flag", "video_log"}, {"video_type", "admob"}, {"call_type", "more_box"}}},
         0},
        {VideoReward::cash(),
         true,
         {{{"flag", "get_video_cash"}, {"video_type", "admob"}, {"call_type", "rand_cash"}}},
         0},
        // The free unlock follows the log's answer (below); first only the log goes.
        {VideoReward::unlock("D0003"),
         true,
         {{{"flag", "video_log"}, {"video_type", "admob"}, {"call_type", "unlock"}}},
         0},
        // An unlock that names no dinobot only logs its video.
        {VideoReward::unlock(""),
         true,
         {{{"flag", "video_log"}, {"video_type", "admob"}, {"call_type", "unlock"}}},
         0},
        // Closed before its end: nothing is asked for.
        {VideoReward::cash(), false, {}, 0},
        {VideoReward::box(), false, {}, 0},
        {VideoReward::unlock("D0003"), false, {}, 0},
    };
    // The chest reward popup the box video was offered from.
    box().showPopReward(0, "100 gold", true, "B");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.reward.kind)) + " " + c.reward.duziCode +
                     (c.toTheEnd ? "" : " closed early"));
        const int buffs = freeBuffs();
        watch(c.reward, c.toTheEnd);
        EXPECT_EQ(sentObjects(), c.sent);
        EXPECT_EQ(freeBuffs(), buffs + c.freeBuffs);
        if (!c.toTheEnd) {
            EXPECT_EQ(shown(), "cancel_video_item");
            box().destroy();
        }
        drain();
    }
}

TEST_F(AdMgrRewardTest, APartnerIsUnlockedForFreeOnlyAfterTheServerAnsweredItsVideoLog) {
    DuziMgr::getInstance().getMyDuziDataForCode("D0003")->setSup_t(1718150400);
    DataMgr::getInstance().setJewel(7);
    watch(VideoReward::unlock("D0003"));
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "video_log");
    answer("TRUE");
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(object(1),
              (Ordered{{"flag", "unlock_support"}, {"custno", CUSTNO}, {"dcode", "D0003"}, {"price", 0}}));
    answer("TRUE", {{"dcode", "D0003"}, {"price", 0}, {"jewel", 7}});
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0003")->sup_t(), 0);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 7);

    // A log lost in transport still lets the unlock go; the server tells what it charged.
    fake().clearRecord();
    watch(VideoReward::unlock("D0003"));
    failTransport();
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(flagOf(1), "unlock_support");
}

}  // namespace
