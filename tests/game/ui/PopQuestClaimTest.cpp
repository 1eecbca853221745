// Claiming a quest's reward from the quest popup, through the real quest engine and server
// client (the transport faked): the request, the balances, the row moving into the table-
// ordered rest, the message, and the refusals that leave the row as it was.
#include <gtest/gtest.h>

#include <string>

#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/QuestMgr.hpp"
#include "ui/PopQuest.hpp"

namespace {

using Q = QuestMgr;
using json = nlohmann::json;

// The quest strings are loaded through QuestMgr and the claims start with taps on the drawn rows.
// The fake transport holds each request until the test calls answer() or failTransport(), so a
// test can look at the state in between.
class PopQuestClaimTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        DataMgr& data = DataMgr::getInstance();
        // These balances differ from the ones granted() sends, so an update that was skipped shows
        // up in the checks.
        data.setUserDuzi(0);
        data.setGold(100);
        data.setEnergy(200);
        data.setJewel(300);
        // Two claimable base quests and a claimable start quest on the main dinobot.
        json list = json::array();
        // QuestMgr takes one entry per dinobot. Index 0 is filled below because setUserDuzi(0)
        // makes that one the main dinobot.
        for (int d = 0; d < Q::DUZI_COUNT; ++d) list.push_back(json::object());
        // A digit is the state of the quest at that position: "11" makes level quests 0 and 1
        // claimable, and "1" makes skill quest 0 claimable. The base tab therefore opens with
        // three claimable rows, at y 0, 45 and 90.
        list[0] = {{"st", "1"}, {"duziLv", "11"}, {"sklUp", "1"}};
        Q::getInstance().init(json::object(), list, &game());
        game().showCustomPopup("quest");
        frame(20);
        pop().setQuestList(PopQuest::TAB_BASE);
    }

    PopQuest& pop() { return *game().popQuest(); }
    // Finds a row by its quest, since a claim lists the rows again and a quest can move. Look it
    // up anew after each reply. A missing quest fails the test but still returns a pool row, so
    // that the reference is valid.
    PopQuestSlot& rowOf(int type, int idx) {
        for (const auto& row : pop().listedRows())
            if (row->qType() == type && row->idx() == idx) return *row;
        ADD_FAILURE() << "quest " << type << "/" << idx << " is not listed";
        return *pop().slots().front();
    }
    // A successful reply. The balances in it are new totals and not amounts to add: gold goes from
    // 100 to 1100, not to 1200.
    static json granted(int type, int idx) {
        return {{"user_gold", 1100}, {"user_energy", 250}, {"jewel", 310},
                {"free_ge", 3},      {"free_ee", 0},       {"free_je", 0},
                {"qtype", type},     {"qidx", idx},        {"ret_eqp", json::array()}};
    }
};

TEST_F(PopQuestClaimTest, AClaimPaysAndTheRowJoinsTheRestWhereTheListStands) {
    ASSERT_DOUBLE_EQ(rowOf(Q::QUEST_DUZI_LV, 1).y(), 45);
    ASSERT_DOUBLE_EQ(rowOf(Q::QUEST_SKL_UP, 0).y(), 90);
    // Scrolls down by one row, so that a jump back to the top after the claim would be noticed.
    pop().slotSc().setSpPos(0, -45);

    tapOn(rowOf(Q::QUEST_DUZI_LV, 1).btn());
    ASSERT_EQ(sentCount(), 1u);
    // The string sent already holds the result of the claim: "11" with position 1 set to 2 (done),
    // filled up with zeros to ten digits.
    EXPECT_EQ(object(0), (nlohmann::ordered_json{{"flag", "quest_reward"},
                                                 {"custno", CUSTNO},
                                                 {"dcode", "D0001"},
                                                 {"qtype", Q::QUEST_DUZI_LV},
                                                 {"qidx", 1},
                                                 {"qstr", "1200000000"}}));
    EXPECT_TRUE(busy());
    answer("TRUE", granted(Q::QUEST_DUZI_LV, 1));

    DataMgr& data = DataMgr::getInstance();
    EXPECT_EQ(data.getGold(), 1100);
    EXPECT_EQ(data.getEnergy(), 250);
    EXPECT_EQ(data.getJewel(), 310);
    EXPECT_EQ(data.free_ge(), 3);
    // The engine's state changes with the reply, and the rows checked below are listed from it.
    EXPECT_EQ(Q::getInstance().getQuestState(Q::QUEST_DUZI_LV, 1), Q::QUEST_DONE);
    EXPECT_EQ(plays("SOUND_DEV_UPG"), 1);

    PopQuestSlot& claimed = rowOf(Q::QUEST_DUZI_LV, 1);
    EXPECT_EQ(claimed.btnTxt().text(), "Complete");
    EXPECT_FALSE(claimed.btn().touchable());
    EXPECT_DOUBLE_EQ(claimed.y(), 45.0 * 2) << "after the two quests still cleared, in table order";
    // Skill quest 0 moves up from 90 to 45, into the place the claimed row left.
    EXPECT_DOUBLE_EQ(rowOf(Q::QUEST_SKL_UP, 0).y(), 45);
    EXPECT_DOUBLE_EQ(pop().slotSc().content()->y(), -45) << "the list stays where it was";
    EXPECT_EQ(shown(), "quest_reward");
    EXPECT_EQ(box().msgTxt().text(), "Normal Armor coupon x2");
    EXPECT_TRUE(pop().newMark(PopQuest::TAB_BASE).visible()) << "one base quest is still claimable";
    EXPECT_FALSE(busy());
}

TEST_F(PopQuestClaimTest, RefusedClaimsLeaveTheRowClaimable) {
    struct Case {
        const char* code;
        const char* message;
    };
    // One refusal brings a message, the other is silent: with E9003 shown() has to stay empty.
    for (const Case& c : {Case{"E2001", "network_err_continue"}, Case{"E9003", ""}}) {
        SCOPED_TRACE(c.code);
        // The place is noted before the tap, because the refusal must not make the list reorder.
        const double y = rowOf(Q::QUEST_SKL_UP, 0).y();
        tapOn(rowOf(Q::QUEST_SKL_UP, 0).btn());
        answer(c.code, json::object());
        EXPECT_EQ(shown(), c.message);
        EXPECT_EQ(Q::getInstance().getQuestState(Q::QUEST_SKL_UP, 0), Q::QUEST_CLEAR);
        PopQuestSlot& row = rowOf(Q::QUEST_SKL_UP, 0);
        EXPECT_DOUBLE_EQ(row.y(), y);
        EXPECT_EQ(row.btnTxt().text(), "Receive\nNormal Armor coupon x1");
        EXPECT_TRUE(row.listening());
        EXPECT_FALSE(busy());
        // The message box has to go before the next pass, which expects no message and taps a row
        // again.
        if (box().visible()) box().destroy();
    }
    // A transport error changes nothing either.
    tapOn(rowOf(Q::QUEST_SKL_UP, 0).btn());
    // This failure arrives without a reply code, yet ends like E2001: same message, and the row
    // can be tapped again.
    failTransport();
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_TRUE(rowOf(Q::QUEST_SKL_UP, 0).listening());
}

TEST_F(PopQuestClaimTest, TheStartSetNeedsThreeFreeSlots) {
    pop().setQuestList(PopQuest::TAB_STAGE);
    DataMgr::getInstance().setSlotEqp(2);
    tapOn(rowOf(Q::QUEST_START, 0).btn());
    // The refusal is decided on the client, before a request is built, so nothing waits for an
    // answer here.
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_EQ(shown(), "buy_max_slot");
    EXPECT_TRUE(rowOf(Q::QUEST_START, 0).listening());
}

TEST_F(PopQuestClaimTest, AReplyAfterThePopupWasFreedIsHarmless) {
    tapOn(rowOf(Q::QUEST_SKL_UP, 0).btn());
    // The popup is freed while its request is still under way. The reply must reach the quest
    // engine all the same and must end the busy state, without touching the freed rows.
    pop().destroy();
    answer("TRUE", granted(Q::QUEST_SKL_UP, 0));
    EXPECT_EQ(Q::getInstance().getQuestState(Q::QUEST_SKL_UP, 0), Q::QUEST_DONE);
    EXPECT_EQ(shown(), "") << "nothing drawn, nothing told";
    EXPECT_FALSE(busy());
}

}  // namespace
