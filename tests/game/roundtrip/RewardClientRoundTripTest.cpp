// The game's own server client, over real HTTP on the loopback interface, against this
// server: the check-in, a mail claimed once and then again, a video reward and a partner
// unlock after a logged video; the next game-info reply gives the managers the same values.
#include <httplib.h>

#include "adixa/AdIXAANE.hpp"
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "manager/AdMgr.hpp"
#include "platform/native/ExtensionRegistry.hpp"
#include "platform/native/ScriptedExtension.hpp"
#include "platform/runtime/TaskQueue.hpp"
#include "server/Database.hpp"
#include "server/GameServer.hpp"
#include "ui/PopAttend.hpp"

namespace server::testing {
namespace {

using json = nlohmann::json;

class RewardClientRoundTripTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        startServer(seeded(42), "Rexy", "ad-round-trip");
        useRealTransport();
        loadGameInfo();
    }

    static void finish() { finishInFlight(); }
    void loadGameInfo() {
        PopMsg::getInstance().showLoading();
        net().getGameInfo();
        finish();
        ASSERT_FALSE(busy());
    }
    void setRest(const std::string& dcode, std::int64_t supT) {
        mServer->database()
            .prepare("UPDATE dinobots SET sup_t = ?1 WHERE custno = ?2 AND dcode = ?3")
            .bind(1, supT)
            .bind(2, std::stoll(mCustno))
            .bind(3, dcode)
            .run();
    }
};

TEST_F(RewardClientRoundTripTest, RewardsPaidByTheServerComeBackThroughGameInfo) {
    DataMgr& data = DataMgr::getInstance();
    const int jewelAtStart = data.getJewel();
    ASSERT_EQ(BoardMgr::getInstance().getMailData().size(), 1u) << "the install mail";
    const int mailIdx = BoardMgr::getInstance().getMailData()[0]->idx();
    const std::size_t armourAtStart = EqpMgr::getInstance().getEqpDataAll(0).size();

    // The check-in, and the other-games list after it.
    net().connAttend();
    finish();
    const PopAttend& attend = *game().popAttend();
    ASSERT_TRUE(attend.visible());
    EXPECT_EQ(attend.args().days, 1);
    EXPECT_EQ(attend.args().amounts.size(), 5u);
    const int afterAttend = jewelAtStart + attend.args().today + attend.args().event;
    EXPECT_EQ(data.getJewel(), afterAttend);
    EXPECT_TRUE(BoardMgr::getInstance().getNewList().empty());
    EXPECT_FALSE(busy());

    // The install mail: the armour set, once.
    net().getMailReward(mailIdx);
    finish();
    EXPECT_EQ(shown(), "mail_reward");
    EXPECT_TRUE(BoardMgr::getInstance().getMailData().empty());
    box().destroy();
    BoardMgr::getInstance().setMailData(
        json::array({{{"idx", mailIdx}, {"ret_type", "tuto0"}, {"rdate", START_TIME + 600}}}));
    net().getMailReward(mailIdx);
    finish();
    EXPECT_EQ(shown(), "mail_err");
    EXPECT_TRUE(BoardMgr::getInstance().getMailData().empty());
    box().destroy();

    // A video reward.
    net().getVideoCash("unity", "rand_cash");
    finish();
    ASSERT_TRUE(game().popReward()->visible());
    const int afterVideo = data.getJewel();
    EXPECT_GT(afterVideo, afterAttend);
    EXPECT_FALSE(data.getVideoCash());

    // A free partner unlock after its video.
    setRest("D0002", START_TIME - 60);
    loadGameInfo();
    ASSERT_NE(DuziMgr::getInstance().getMyDuziDataForCode("D0002")->sup_t(), 0);
    net().saveVideoLog("admob", "unlock");
    finish();
    net().connSupportT("D0002", 0);
    finish();
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0002")->sup_t(), 0);
    EXPECT_EQ(data.getJewel(), afterVideo);
    EXPECT_EQ(shown(), "");

    // The next game-info agrees with everything the replies said.
    loadGameInfo();
    EXPECT_EQ(data.getJewel(), afterVideo);
    EXPECT_TRUE(BoardMgr::getInstance().getMailData().empty());
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(0).size(), armourAtStart + 3);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0002")->sup_t(), 0);
    EXPECT_FALSE(data.getVideoCash());
}

// The ad manager pays each video through the server: a second chest opening, the video's
// crystals and a free partner unlock, which the server grants only for a logged video.
TEST_F(RewardClientRoundTripTest, VideoRewardsThroughTheAdManagerArePaidByTheServer) {
    auto& registry = platform::ExtensionRegistry::instance();
    auto admob = registry.script(AdIXAANE::CONTEXT_ID);
    admob->onCall("isVideo", [](const json&) { return json("TRUE"); });
    registry.script(AdMgr::UNITY_CONTEXT_ID)->onCall("isReady", [](const json&) { return json(false); });
    AdMgr& ads = AdMgr::getInstance();
    ads.preLoad();
    ads.init({{"video_admob", 1}, {"video_unity", 0}}, nullptr, &game());
    auto watch = [&](const VideoReward& reward) {
        ads.showVideoAd(reward);
        admob->emitStatus("VIDEO_ON_REWARDED", "");
        platform::TaskQueue::runPending();
        admob->emitStatus("VIDEO_AD_CLOSED", "");
        platform::TaskQueue::runPending();
        finish();
        finish();  // what a reply sends in its turn
    };
    DataMgr& data = DataMgr::getInstance();

    // The partner rests; its video ends the rest without a crystal.
    setRest("D0002", START_TIME - 60);
    loadGameInfo();
    const int jewel = data.getJewel();
    watch(VideoReward::unlock("D0002"));
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0002")->sup_t(), 0);
    EXPECT_EQ(data.getJewel(), jewel);

    // A chest, opened from the base screen, then its video's second opening.
    enterBaseQuietly();
    net().openBox("open_box", "A");
    finish();
    // The base screen's chest popup, with its video offer.
    ASSERT_TRUE(game().popReward()->videoOffer());
    ASSERT_EQ(box().getRewardBoxType(), "A");
    auto held = [&data] {
        return data.getGold() + data.getEnergy() + data.getJewel() + data.free_ge() + data.free_ee();
    };
    const int beforeSecond = held();
    watch(VideoReward::box());
    EXPECT_EQ(shown(), "");
    EXPECT_GT(held(), beforeSecond) << "the second opening paid";

    // The video's crystals.
    const int beforeCash = data.getJewel();
    watch(VideoReward::cash());
    EXPECT_GT(data.getJewel(), beforeCash);

    // The server holds what the replies said; a second opening is not given twice.
    const int gold = data.getGold(), energy = data.getEnergy(), crystals = data.getJewel();
    loadGameInfo();
    EXPECT_EQ(data.getGold(), gold);
    EXPECT_EQ(data.getEnergy(), energy);
    EXPECT_EQ(data.getJewel(), crystals);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziDataForCode("D0002")->sup_t(), 0);
    const json again = json::parse(
        httplib::Client("127.0.0.1", mServer->port())
            .Post((std::string(GameServer::ACTION_PATH) + "?ran=0.5").c_str(),
                  httplib::Params{
                      {"myObject",
                       json{{"flag", "open_box_re"}, {"custno", mCustno}, {"box_type", "A"}}.dump()}})
            ->body);
    EXPECT_NE(again["info"]["errcode"], "TRUE");
}

}  // namespace
}  // namespace server::testing
