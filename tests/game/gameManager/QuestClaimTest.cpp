/*
 * Follows a quest reward from the cleared quest to the granted one. chkQuest or the loaded state
 * strings clear a quest, the badge checks report it by group, and getReward posts a "quest_reward"
 * request through the sender double. The quest keeps its cleared state until grantReply plays the
 * part of the server's answer, storing the balances and items and ending in afterGetReward, which
 * marks the quest as rewarded. Every test calls loadQuests before it claims, as the states live in
 * the shared managers.
 */
#include "game/gameManager/QuestTestEnv.hpp"
#include "util/ReplyValue.hpp"

namespace {

using Q = QuestMgr;

class QuestClaimTest : public QuestTestEnv {
  protected:
    /// What the server client does with a granted "quest_reward" reply.
    static void grantReply(const nlohmann::json& result) {
        DataMgr& data = DataMgr::getInstance();
        // reply::intAt accepts numbers and numeric strings alike; the replies below send "qtype"
        // once as "6" and once as 17.
        data.setGold(reply::intAt(result, "user_gold"), true);
        data.setEnergy(reply::intAt(result, "user_energy"), true);
        data.setJewel(reply::intAt(result, "jewel"), true);
        data.setFree_ge(reply::intAt(result, "free_ge"));
        data.setFree_ee(reply::intAt(result, "free_ee"));
        data.setFree_je(reply::intAt(result, "free_je"));
        const int qtype = reply::intAt(result, "qtype");
        if (qtype == Q::QUEST_START) {
            // Index -1 stands for the main dinobot, so the pieces go to whichever one is selected
            // when the reply arrives.
            for (const auto& entry : result["ret_eqp"]) EqpMgr::getInstance().inputBuyEqp(-1, entry);
        }
        // Needs the type and index from the reply, since the claim itself left the quest's state
        // unchanged.
        quests().afterGetReward(qtype, reply::intAt(result, "qidx"));
    }
};

TEST_F(QuestClaimTest, BadgesByGroup) {
    struct Case {
        int type;
        int value;
        bool common, story, battle, base;
    };
    const Case cases[] = {
        {Q::QUEST_DAY_DRAW, 0, true, false, false, false},  {Q::QUEST_UPG_EQP, 1, true, false, false, false},
        {Q::QUEST_SLOT_EQP, 25, true, false, false, false}, {Q::QUEST_START, 0, false, true, false, false},
        {Q::QUEST_TIER, 1, false, false, true, false},      {Q::QUEST_WINNING, 2, false, false, true, false},
        {Q::QUEST_DUZI_LV, 5, false, false, false, true},   {Q::QUEST_STA_UP, 5, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Reloading for each case removes the quest cleared by the one before, which would
        // otherwise keep its badge lit.
        loadQuests({}, emptyQuestList());
        EXPECT_FALSE(quests().chkClear());
        quests().chkQuest(c.type, c.value);
        EXPECT_EQ(quests().chkClearCommon(), c.common);
        EXPECT_EQ(quests().chkClearStory(), c.story);
        EXPECT_EQ(quests().chkClearBattle(), c.battle);
        EXPECT_EQ(quests().chkClearBase(), c.base);
        // The base screen's mark leaves the common group out.
        EXPECT_EQ(quests().chkClear(), c.story || c.battle || c.base);
    }
}

TEST_F(QuestClaimTest, RewardedQuestsLightNoBadge) {
    nlohmann::json list = emptyQuestList();
    // Each digit is the state of one quest: 0 is ready, 1 cleared and 2 rewarded. All the quests
    // set here are rewarded, so there is nothing left to claim.
    list[0]["tier"] = "2222";
    list[0]["st"] = "2";
    loadQuests({{"dayStageT", "1"}, {"dayStage", "2"}, {"upgEqp", "222222"}}, list);
    EXPECT_FALSE(quests().chkClear());
    EXPECT_FALSE(quests().chkClearCommon());
    // Another dinobot's cleared quest does not light the current one's badges.
    list[1]["win"] = "1";
    loadQuests({}, list);
    EXPECT_FALSE(quests().chkClearBattle());
    // The badges follow the main dinobot: selecting the second one brings its cleared win quest
    // into view without another load.
    DataMgr::getInstance().setUserDuzi(1);
    EXPECT_TRUE(quests().chkClearBattle());
}

TEST_F(QuestClaimTest, OnlyClearedQuestsAreClaimed) {
    nlohmann::json list = emptyQuestList();
    // Index 0 is ready, 1 cleared and 2 rewarded. The string is shorter than the ten win quests,
    // and the missing ones count as ready.
    list[0]["win"] = "012";
    loadQuests({}, list);
    quests().getReward(Q::QUEST_WIN, 0);   // ready
    quests().getReward(Q::QUEST_WIN, 2);   // rewarded
    quests().getReward(Q::QUEST_WIN, 11);  // no such quest
    quests().getReward(1, 0);              // no such type
    EXPECT_TRUE(sender.posts.empty());
    EXPECT_TRUE(root.messages.empty());

    quests().getReward(Q::QUEST_WIN, 1);
    ASSERT_EQ(sender.posts.size(), 1U);
    // Comparing the dumped ordered JSON checks the order of the keys as well as their values.
    // "qstr" is the whole state string as it will be after the grant: "012" is filled up to ten
    // digits and index 1 turns from 1 to 2.
    EXPECT_EQ(sender.posts[0].dump(), (nlohmann::ordered_json{{"flag", "quest_reward"},
                                                              {"dcode", "D0001"},
                                                              {"qtype", Q::QUEST_WIN},
                                                              {"qidx", 1},
                                                              {"qstr", "0220000000"}})
                                          .dump());
    // Sending alone changes nothing; the new state exists only in the request.
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 1), Q::QUEST_CLEAR);
}

TEST_F(QuestClaimTest, StartSetNeedsThreeFreeSlots) {
    struct Case {
        int items;
        int slots;
        bool sent;
    };
    // The set needs items + 3 <= slots: 18 + 3 = 21 is over 20, while 17 + 3 = 20 and 22 + 3 = 25
    // fit exactly. Two slots are too few even for an empty inventory.
    const Case cases[] = {{18, 20, false}, {17, 20, true}, {0, 2, false}, {22, 25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.slots) + " slots");
        nlohmann::json list = emptyQuestList();
        list[0]["st"] = "1";
        loadQuests({}, list);
        EqpMgr::getInstance().setUserEqpData(plainItems(c.items));
        DataMgr::getInstance().setSlotEqp(c.slots);
        // The two doubles live through the whole test, so what the case before recorded has to go
        // before the counts below mean anything.
        sender.posts.clear();
        root.messages.clear();
        quests().getReward(Q::QUEST_START, 0);
        if (c.sent) {
            ASSERT_EQ(sender.posts.size(), 1U);
            EXPECT_EQ(sender.posts[0]["qstr"], "2");
            EXPECT_EQ(sender.posts[0]["qtype"], 17);
            EXPECT_EQ(sender.posts[0]["qidx"], 0);
            EXPECT_TRUE(root.messages.empty());
        } else {
            EXPECT_TRUE(sender.posts.empty());
            // The refusal comes before sending: the player gets a message and the server hears
            // nothing.
            EXPECT_EQ(root.messages, std::vector<std::string>{"buy_max_slot"});
        }
    }
}

TEST_F(QuestClaimTest, StartSetCountsTheMainDinobotsItemsOnly) {
    nlohmann::json list = emptyQuestList();
    list[1]["st"] = "1";
    loadQuests({}, list);
    // The 20 items belong to the first dinobot. The second one, which claims, has an empty
    // inventory, so the claim goes out with its code "D0002".
    EqpMgr::getInstance().setUserEqpData(plainItems(20, "D0001"));
    DataMgr::getInstance().setUserDuzi(1);
    quests().getReward(Q::QUEST_START, 0);
    ASSERT_EQ(sender.posts.size(), 1U);
    EXPECT_EQ(sender.posts[0]["dcode"], "D0002");
}

TEST_F(QuestClaimTest, DailyClaimSendsAnEmptyString) {
    loadQuests({{"dayArenaT", "1"}, {"dayArena", "1"}}, emptyQuestList());
    quests().getReward(Q::QUEST_DAY_ARENA, 0);
    ASSERT_EQ(sender.posts.size(), 1U);
    EXPECT_EQ(sender.posts[0]["qtype"], Q::QUEST_DAY_ARENA);
    EXPECT_EQ(sender.posts[0]["qidx"], 0);
    // Daily quests send no state string, unlike the other types, whose string already carries the
    // new 2.
    EXPECT_EQ(sender.posts[0]["qstr"], "");
}

TEST_F(QuestClaimTest, GrantedClaimMarksTheQuestRewarded) {
    loadQuests({{"upgEqp", "111"}}, emptyQuestList());
    quests().getReward(Q::QUEST_UPG_EQP, 2);
    ASSERT_EQ(sender.posts.size(), 1U);
    // "111" is filled up to the six quests of the type, and index 2 becomes 2. The stored states
    // below still show the old digit.
    EXPECT_EQ(sender.posts[0]["qstr"], "112000");
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "111000");  // until the reply

    grantReply({{"user_gold", 9000},
                {"user_energy", 10},
                {"jewel", 5},
                {"free_ge", 0},
                {"free_ee", 0},
                {"free_je", 0},
                {"qtype", "6"},
                {"qidx", "2"},
                {"ret_eqp", nlohmann::json::array()}});
    EXPECT_EQ(statesOf(Q::QUEST_UPG_EQP), "112000");
    // afterGetReward plays this sound once; the claim itself is silent.
    EXPECT_EQ(root.sounds, std::vector<std::string>{"SOUND_DEV_UPG"});
    EXPECT_EQ(DataMgr::getInstance().getGold(), 9000);
    EXPECT_EQ(Q::getQuestRewardStr(Q::QUEST_UPG_EQP, 2), "8000Golds");  // the popup's reward message

    // Rewarded: a second tap sends nothing.
    quests().getReward(Q::QUEST_UPG_EQP, 2);
    // The count is still the one from the first claim.
    EXPECT_EQ(sender.posts.size(), 1U);
}

TEST_F(QuestClaimTest, StartSetClaimAddsTheItemsToTheMainDinobot) {
    nlohmann::json list = emptyQuestList();
    // Entry 3 of the list is dinobot "D0004", so index 3 is made the main dinobot before the
    // claim.
    list[3]["st"] = "1";
    loadQuests({}, list);
    DataMgr::getInstance().setUserDuzi(3);
    quests().getReward(Q::QUEST_START, 0);
    ASSERT_EQ(sender.posts.size(), 1U);
    grantReply(
        {{"user_gold", 0},
         {"user_energy", 0},
         {"jewel", 0},
         {"free_ge", 0},
         {"free_ee", 0},
         {"free_je", 0},
         {"qtype", 17},
         {"qidx", 0},
         {"ret_eqp", nlohmann::json::array({eqpEntry(1, "HD11", "D0004", 0), eqpEntry(2, "BD11", "D0004", 0),
                                            eqpEntry(3, "LD11", "D0004", 0)})}});
    // The three pieces arrived through index -1 and ended up with the main dinobot, number 3.
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(3).size(), 3U);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_DONE);
    // The start quest is kept per dinobot: the first one has not cleared its own, and the grant
    // for another leaves it ready.
    DataMgr::getInstance().setUserDuzi(0);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_READY);
}

TEST_F(QuestClaimTest, RefusedClaimStaysClaimable) {
    loadQuests({{"slotEqp", "1"}}, emptyQuestList());
    quests().getReward(Q::QUEST_SLOT_EQP, 0);
    // "E2001": the server client opens its network message and changes nothing here.
    EXPECT_EQ(quests().getQuestState(Q::QUEST_SLOT_EQP, 0), Q::QUEST_CLEAR);
    // Without a grant the quest is still cleared, so the same claim can be sent again and a second
    // request goes out.
    quests().getReward(Q::QUEST_SLOT_EQP, 0);
    EXPECT_EQ(sender.flags(), (std::vector<std::string>{"quest_reward", "quest_reward"}));
}

TEST_F(QuestClaimTest, GrantsForNoQuestAreIgnored) {
    // Type 1 is not in the catalogue and index 4 is past the four tier quests; in both cases no
    // state changes and no sound is played.
    quests().afterGetReward(1, 0);
    quests().afterGetReward(Q::QUEST_TIER, 4);
    EXPECT_TRUE(root.sounds.empty());
    EXPECT_EQ(statesOf(Q::QUEST_TIER), "0000");
}

}  // namespace
