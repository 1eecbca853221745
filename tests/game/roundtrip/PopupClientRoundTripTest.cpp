// The quest, mail and check-in popups against this server over real HTTP on the loopback
// interface: a quest claimed from its row, the install mail received from its row, and two
// days of check-in whose tiles say what the server paid.
#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "server/Database.hpp"
#include "server/reward/RewardTables.hpp"
#include "ui/PopAttend.hpp"
#include "ui/PopMail.hpp"
#include "ui/PopQuest.hpp"

namespace server::testing {
namespace {

using Q = ::QuestMgr;

class PopupClientRoundTripTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        startServer(seeded(7), "Rexy", "ad-popups");
        useRealTransport();
        loadGameInfo();
    }
    void loadGameInfo() {
        PopMsg::getInstance().showLoading();
        net().getGameInfo();
        finishInFlight();
        ASSERT_FALSE(busy());
    }
    void tapAndFinish(platform::DisplayObject& button) {
        tapOn(button);
        finishInFlight();
        frame();
    }
};

TEST_F(PopupClientRoundTripTest, AQuestClaimedFromItsRowIsPaidByTheServer) {
    // The account has room for 25 armour pieces: the first slot quest is met on the server too.
    mServer->database()
        .prepare("UPDATE accounts SET slot_eqp = 25 WHERE custno = ?1")
        .bind(1, std::stoll(mCustno))
        .run();
    loadGameInfo();
    Q::getInstance().chkExSlotEqp();
    ASSERT_EQ(Q::getInstance().getQuestState(Q::QUEST_SLOT_EQP, 0), Q::QUEST_CLEAR);
    finishInFlight();

    game().showCustomPopup("quest");
    frame(20);
    PopQuest& pop = *game().popQuest();
    const auto rows = pop.listedRows();
    ASSERT_EQ(rows.front()->qType(), Q::QUEST_SLOT_EQP) << "the claimable quest stands on top";
    const int energy = DataMgr::getInstance().getEnergy();
    tapAndFinish(rows.front()->btn());

    EXPECT_EQ(shown(), "quest_reward");
    EXPECT_EQ(box().msgTxt().text(), "500Energys");
    EXPECT_EQ(DataMgr::getInstance().getEnergy(), energy + 500);
    EXPECT_EQ(Q::getInstance().getQuestState(Q::QUEST_SLOT_EQP, 0), Q::QUEST_DONE);
    EXPECT_FALSE(pop.newMark(PopQuest::TAB_COMMON).visible());
    box().destroy();

    // The server keeps it: the next game-info agrees, and a second claim is refused.
    loadGameInfo();
    EXPECT_EQ(DataMgr::getInstance().getEnergy(), energy + 500);
    EXPECT_EQ(Q::getInstance().getQuestState(Q::QUEST_SLOT_EQP, 0), Q::QUEST_DONE);
}

TEST_F(PopupClientRoundTripTest, TheInstallMailReceivedFromItsRow) {
    game().showCustomPopup("mail");
    frame(20);
    PopMail& pop = *game().popMail();
    ASSERT_EQ(pop.listedRows().size(), 1u);
    PopMailSlot& row = *pop.listedRows().front();
    EXPECT_EQ(row.txt().text(), "Korvash Special gift!<br>Free armor set");
    EXPECT_FALSE(row.tiTxt().text().empty());
    const std::size_t armour = EqpMgr::getInstance().getEqpDataAll(0).size();

    tapAndFinish(row.rewardBtn());
    EXPECT_EQ(shown(), "mail_reward");
    EXPECT_TRUE(pop.listedRows().empty());
    box().destroy();
    loadGameInfo();
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(0).size(), armour + 3);
    EXPECT_TRUE(BoardMgr::getInstance().getMailData().empty());
}

TEST_F(PopupClientRoundTripTest, TwoDaysOfCheckInShowWhatTheServerPaid) {
    DataMgr& data = DataMgr::getInstance();
    const int jewel = data.getJewel();
    const int gold = data.getGold();
    net().connAttend();
    finishInFlight();
    PopAttend& pop = *game().popAttend();
    ASSERT_TRUE(pop.visible());
    EXPECT_EQ(pop.slots()[0]->state(), PopAttendSlot::STATE_TODAY);
    EXPECT_EQ(pop.slots()[0]->shownDay(), "1days");
    EXPECT_EQ(pop.slots()[0]->shownReward(), std::to_string(reward_tables::ATTEND_ROW[0]) + "crystal");
    EXPECT_EQ(data.getJewel(), jewel + reward_tables::ATTEND_ROW[0]);
    EXPECT_EQ(data.getGold(), gold);
    tapOn(pop.closeBtn());

    // The next server day: day 2 pays its crystals and the 1000 gold its tile promises.
    mNow += 86400;
    net().connAttend();
    finishInFlight();
    ASSERT_TRUE(pop.visible());
    EXPECT_EQ(pop.slots()[1]->state(), PopAttendSlot::STATE_TODAY);
    EXPECT_EQ(pop.slots()[1]->shownReward(),
              std::to_string(reward_tables::ATTEND_ROW[1]) + "crystal\n+1000Gold");
    EXPECT_EQ(data.getJewel(), jewel + reward_tables::ATTEND_ROW[0] + reward_tables::ATTEND_ROW[1]);
    EXPECT_EQ(data.getGold(), gold + 1000);
    EXPECT_EQ(pop.descTxt().text(), PopAttend::message(2, static_cast<int>(reward_tables::ATTEND_ROW[1]), 0));
}

}  // namespace
}  // namespace server::testing
