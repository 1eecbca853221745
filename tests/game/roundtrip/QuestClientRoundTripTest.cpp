// The client's own quest engine against this server: what it uploads and claims, the
// server stores and pays, and the next game-info reply gives the engine back the same
// states. The server's own fixture posts the quest requests; each run of the client starts
// from the one reset.
#include <unistd.h>
#include <atomic>
#include <filesystem>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/EqpMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/QuestRoot.hpp"
#include "gameManager/QuestSender.hpp"
#include "gameManager/SaveMgr.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/runtime/AppStorage.hpp"
#include "tests/server/actions/QuestFixture.hpp"

namespace server::testing {
namespace {

using Q = ::QuestMgr;

class QuestClientRoundTripTest : public QuestFixture {
  protected:
    // The screens the engine talks to; nothing here is under test.
    struct QuietRoot : QuestRoot {
        void showCustomPopup(const std::string&, const std::vector<std::string>&) override {}
        void updateQuestNewMark() override {}
        void showMessage(const std::string& id) override { messages.push_back(id); }
        void playSound(const std::string&) override {}
        std::vector<std::string> messages;
    };

    // The quest requests posted to the test server as the game-server client posts them,
    // and the claim reply handled as its handler does.
    struct ServerSender : QuestSender {
        QuestClientRoundTripTest* test;
        std::vector<std::string> codes;

        explicit ServerSender(QuestClientRoundTripTest* owner) : test(owner) {}
        static std::string mainCode() {
            return std::string(
                DuziMgr::DUZI_CODES[static_cast<std::size_t>(DataMgr::getInstance().getUserDuzi())]);
        }
        void updateQuestState() override {
            const json data = json::parse(Q::getInstance().getSaveObj().dump());
            codes.push_back(code(test->updateQuest(data, mainCode())));
        }
        void updateDayQuestState(const std::string& qtype, int qdata) override {
            codes.push_back(code(test->dayQuest(qtype, qdata)));
        }
        void getQuestReward(int type, int index) override {
            const json reply =
                test->claim(type, index, Q::getInstance().getSaveTempStr(type, index), mainCode());
            codes.push_back(code(reply));
            if (code(reply) != "TRUE") return;
            const json& r = reply["result"];
            DataMgr& data = DataMgr::getInstance();
            data.setGold(r["user_gold"].get<int>(), true);
            data.setEnergy(r["user_energy"].get<int>(), true);
            data.setJewel(r["jewel"].get<int>(), true);
            data.setFree_ge(r["free_ge"].get<int>());
            data.setFree_ee(r["free_ee"].get<int>());
            data.setFree_je(r["free_je"].get<int>());
            if (r["qtype"] == Q::QUEST_START)
                for (const auto& item : r["ret_eqp"]) EqpMgr::getInstance().inputBuyEqp(-1, item);
            Q::getInstance().afterGetReward(r["qtype"].get<int>(), r["qidx"].get<int>());
        }
    };

    void SetUp() override {
        QuestFixture::SetUp();
        static std::atomic<int> counter{0};
        storage = std::filesystem::temp_directory_path() /
                  ("dino-quest-client-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(storage);
        startClient();
    }
    void TearDown() override {
        platform::GlobalState::resetAll();
        std::error_code ignored;
        std::filesystem::remove_all(storage, ignored);
        QuestFixture::TearDown();
    }

    /// A fresh run of the client (the one reset, then this test's storage folder again) that
    /// loads the account as the game-info handler does.
    void startClient() {
        platform::GlobalState::resetAll();
        platform::AppStorage::setDirectory(storage);
        DataMgr::getInstance().init();
        EqpMgr::getInstance().init();
        DuziMgr::getInstance().init();
        const json r = info();
        EqpMgr::getInstance().setUserEqpData(r["eqp_list"]);
        DuziMgr::getInstance().setDuziData(r["duzi_list"]);
        DataMgr::getInstance().setUserInfo("gameinfo", r["user_info"], r["tier_list"]);
        Q::getInstance().init(r["cquest_list"], r["quest_list"], &root);
        Q::getInstance().setSender(&sender);
    }

    /// The engine of the current run (a new run makes a new one).
    static Q& quests() { return Q::getInstance(); }

    /// Every quest state the engine shows for the main dinobot, type by type.
    static std::string allStates() {
        std::string text;
        for (int type : Q::QUEST_TYPE_ORDER) {
            for (int i = 0; i < Q::getQuestNum(type); ++i)
                text += static_cast<char>('0' + Q::getInstance().getQuestState(type, i));
            text += ' ';
        }
        return text;
    }

    std::filesystem::path storage;
    QuietRoot root;
    ServerSender sender{this};
};

TEST_F(QuestClientRoundTripTest, TheNextRunReadsBackEveryStateTheClientUploaded) {
    quests().chkQuest(Q::QUEST_WIN, 30, true);  // uploads at once
    quests().chkQuest(Q::QUEST_TIER, 2, true);  // uploads at once
    quests().chkQuest(Q::QUEST_WINNING, 5);     // silent: waits for the next upload
    quests().chkQuest(Q::QUEST_DUZI_LV, 10);
    quests().chkQuest(Q::QUEST_ATT_UP + 2, 15);
    quests().chkQuest(Q::QUEST_UPG_EQP, 10);
    quests().chkQuest(Q::QUEST_START, 0, true);  // uploads at once, with all of the above
    ASSERT_EQ(sender.codes, (std::vector<std::string>{"TRUE", "TRUE", "TRUE"}));
    const std::string states = allStates();
    ASSERT_NE(states.find('1'), std::string::npos);

    startClient();
    EXPECT_EQ(allStates(), states);
    // Another dinobot's quests were never touched.
    DataMgr::getInstance().setUserDuzi(1);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_READY);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_UPG_EQP, 0), Q::QUEST_CLEAR);  // the account's own
}

TEST_F(QuestClientRoundTripTest, AClaimIsPaidOnceAndReadBackAsRewarded) {
    const int gold = DataMgr::getInstance().getGold();
    quests().chkEnterBase();  // the start quest clears and uploads
    quests().getReward(Q::QUEST_START, 0);
    winBattles(ServerSender::mainCode(), 5);  // as the arena's battle results record them
    quests().chkQuest(Q::QUEST_WIN, 5, true);
    quests().getReward(Q::QUEST_WIN, 0);
    ASSERT_EQ(sender.codes, (std::vector<std::string>{"TRUE", "TRUE", "TRUE", "TRUE"}));
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_DONE);
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll().size(), 3u);
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold + 1000);
    // The popup no longer offers either quest, so a second claim is never sent.
    quests().getReward(Q::QUEST_WIN, 0);
    EXPECT_EQ(sender.codes.size(), 4u);

    startClient();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_DONE);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_DONE);
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold + 1000);
    const auto& armour = EqpMgr::getInstance().getEqpDataAll();
    ASSERT_EQ(armour.size(), 3u);
    EXPECT_EQ(armour[0]->code(), "HD11");
    EXPECT_EQ(armour[0]->att(), 5);
}

TEST_F(QuestClientRoundTripTest, ADailyQuestLastsTheServerDay) {
    ASSERT_EQ(code(drawArmour()), "TRUE");  // the server's own sight of a draw clears it
    quests().chkBuyEqp();
    startClient();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW), Q::QUEST_CLEAR);
    quests().getReward(Q::QUEST_DAY_DRAW, 0);
    EXPECT_EQ(sender.codes, (std::vector<std::string>{"TRUE", "TRUE"}));
    startClient();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW), Q::QUEST_DONE);
    quests().chkBuyEqp();  // rewarded today: nothing clears again
    EXPECT_EQ(sender.codes.size(), 2u);

    now += 86400;
    startClient();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_DRAW), Q::QUEST_READY);
}

// At the end of a won stage battle the client reports the daily stage quest just before the
// battle's save; the save is what clears it on the server.
TEST_F(QuestClientRoundTripTest, TheDailyStageQuestIsPaidOnceTheWonBattleIsSaved) {
    const int gold = DataMgr::getInstance().getGold();
    quests().chkQuest(Q::QUEST_DAY_STAGE, 0, true);
    quests().getReward(Q::QUEST_DAY_STAGE, 0);  // before the save: refused, still claimable
    EXPECT_EQ(sender.codes, (std::vector<std::string>{"TRUE", "E9004"}));
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_CLEAR);
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold);

    ASSERT_EQ(code(winStage()), "TRUE");
    quests().getReward(Q::QUEST_DAY_STAGE, 0);
    EXPECT_EQ(sender.codes.back(), "TRUE");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_DONE);
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold + 300 + 1000);
    startClient();
    EXPECT_EQ(quests().getQuestState(Q::QUEST_DAY_STAGE), Q::QUEST_DONE);
}

TEST_F(QuestClientRoundTripTest, AClaimTheServersValuesDoNotBearStaysClaimable) {
    const int jewel = DataMgr::getInstance().getJewel();
    // A client that believes in 30 armour slots, where the server holds 20.
    quests().chkQuest(Q::QUEST_SLOT_EQP, 30, true);
    quests().getReward(Q::QUEST_SLOT_EQP, 1);
    EXPECT_EQ(sender.codes, (std::vector<std::string>{"E9004"}));
    EXPECT_EQ(quests().getQuestState(Q::QUEST_SLOT_EQP, 1), Q::QUEST_CLEAR);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), jewel);

    setAccount("slot_eqp", 30);
    quests().getReward(Q::QUEST_SLOT_EQP, 1);
    EXPECT_EQ(sender.codes.back(), "TRUE");
    EXPECT_EQ(quests().getQuestState(Q::QUEST_SLOT_EQP, 1), Q::QUEST_DONE);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), jewel + 10);
}

}  // namespace
}  // namespace server::testing
