/*
 * Follows quest claims, quest saves and daily quest flags from QuestMgr through the network client
 * and back, with the test supplying the server's replies. The usual path is to load quest strings,
 * call the engine, check the queued request, then answer it and check balances, quest states, the
 * busy mark and the message box. The managers are singletons, so balances, the main dinobot and
 * the quest strings are shared state that has to be set before the engine call that depends on it.
 * A claim changes that state when an accepted reply arrives, not when it is sent.
 */
#include "game/net/ConnectTestEnv.hpp"

namespace {

using Q = QuestMgr;

class ConnectQuestTest : public ConnectTestEnv {
  protected:
    void SetUp() override {
        ConnectTestEnv::SetUp();
        DataMgr& data = DataMgr::getInstance();
        // The three starting balances differ from one another and from the amounts in grant(), so
        // a swapped, skipped or unwanted write shows up in the checks.
        data.setGold(100);
        data.setEnergy(200);
        data.setJewel(300);
    }

    // Builds one entry per dinobot, with the start quest open and no wins quest recorded.
    static nlohmann::json questList() {
        nlohmann::json list = nlohmann::json::array();
        for (int d = 0; d < Q::DUZI_COUNT; ++d) list.push_back({{"st", "0"}, {"win", ""}});
        return list;
    }
    /// Quest strings as a game-info reply gives them; the main dinobot has cleared its first
    /// arena-wins quest and, with `startCleared`, the start quest.
    void loadQuests(bool startCleared = false) {
        nlohmann::json list = questList();
        // The main dinobot is read at load time, so setUserDuzi() has to come before loadQuests()
        // when the cleared quest should belong to the chosen dinobot.
        const auto main = static_cast<std::size_t>(DataMgr::getInstance().getUserDuzi());
        // One digit stands for one quest of the family, and 1 means cleared but not yet claimed.
        // The string may be shorter than the family: the claim test sends this "1" back as ten
        // digits.
        list[main]["win"] = "1";
        if (startCleared) list[main]["st"] = "1";
        // The null root means no game screen is attached, so these tests run the engine alone.
        quests().init(nlohmann::json::object(), list, nullptr);
    }
    static Q& quests() { return QuestMgr::getInstance(); }

    // Some values are numbers and some are numeric text, such as "1100" beside 250, so the balance
    // checks cover both forms.
    static nlohmann::json grant(int qtype, int qidx) {
        return {
            {"user_gold", "1100"}, {"user_energy", 250}, {"jewel", "310"}, {"free_ge", "1"},
            {"free_ee", 0},        {"free_je", "2"},     {"qtype", qtype}, {"qidx", std::to_string(qidx)}};
    }
    // The item names D0001 as its dinobot whatever the test, which lets the start reward test show
    // that the main dinobot, not this code, decides who receives it.
    static nlohmann::json item(int idx, const std::string& code) {
        return {{"idx", idx}, {"code", code}, {"duzi_code", "D0001"},
                {"exp", 0},   {"att", 1},     {"def", 1},
                {"sta", 1},   {"spd", 0},     {"ctd", 0},
                {"ctp", 0}};
    }
};

// Nothing here hands the client to the engine, so a post going out shows that the fixture's set-up
// has already linked the two.
TEST_F(ConnectQuestTest, TheClientRegistersWithTheQuestEngine) {
    loadQuests();
    quests().chkQuest(Q::QUEST_DAY_DRAW, 0, true);
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "update_day_quest");
}

TEST_F(ConnectQuestTest, ClaimFlowFromTheQuestEngineToTheGrantedReward) {
    loadQuests();
    // Fixing the next random value makes the ran query parameter exact, so the whole URL can be
    // compared.
    platform::Random::cosmetic().script({0.5});
    quests().getReward(Q::QUEST_WIN, 0);
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(sent(0).url, std::string(ACT) + "?ran=0.5");
    EXPECT_EQ(keysOf(0), (std::vector<std::string>{"flag", "custno", "dcode", "qtype", "qidx", "qstr"}));
    // The string sent is the one that will hold after the claim: "1" at position 0 becomes "2" and
    // the rest is filled with zeros, giving "2000000000". The engine's own state still reads
    // QUEST_CLEAR at this point.
    EXPECT_EQ(object(0), (nlohmann::ordered_json{{"flag", "quest_reward"},
                                                 {"custno", CUSTNO},
                                                 {"dcode", "D0001"},
                                                 {"qtype", Q::QUEST_WIN},
                                                 {"qidx", 0},
                                                 {"qstr", "2000000000"}}));
    EXPECT_TRUE(busy());
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_CLEAR) << "nothing changes before the reply";

    answer("TRUE", grant(Q::QUEST_WIN, 0));
    DataMgr& data = DataMgr::getInstance();
    EXPECT_EQ(data.getGold(), 1100);
    EXPECT_EQ(data.getEnergy(), 250);
    EXPECT_EQ(data.getJewel(), 310);
    EXPECT_EQ(data.free_ge(), 1);
    EXPECT_EQ(data.free_ee(), 0);
    EXPECT_EQ(data.free_je(), 2);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_DONE);
    EXPECT_EQ(net().lastQuestReward(), std::make_optional(std::make_pair(Q::QUEST_WIN, 0)));
    EXPECT_FALSE(busy());
    EXPECT_EQ(shown(), "");
}

TEST_F(ConnectQuestTest, AClaimAnsweredAfterTheRootIsGoneCallsNoScreen) {
    nlohmann::json list = questList();
    list[static_cast<std::size_t>(DataMgr::getInstance().getUserDuzi())]["win"] = "1";
    quests().init(nlohmann::json::object(), list, &game());
    ASSERT_EQ(quests().root(), &game());
    quests().getReward(Q::QUEST_WIN, 0);
    ASSERT_EQ(sentCount(), 1u);
    // The screen goes away between request and reply, which clears the engine's root pointer. The
    // late reply must still mark the quest done without going through that pointer.
    game().dispose();
    EXPECT_EQ(quests().root(), nullptr);
    answer("TRUE", grant(Q::QUEST_WIN, 0));
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_DONE);
}

TEST_F(ConnectQuestTest, TheStartRewardAddsItsArmourToTheMainDinobotOnly) {
    // This has to precede loadQuests(), which writes the cleared quests into the entry of the
    // current main dinobot. Index 2 then appears in the request as D0003.
    DataMgr::getInstance().setUserDuzi(2);
    loadQuests(true);
    ASSERT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_CLEAR);
    quests().getReward(Q::QUEST_START, 0);
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(object(0)["dcode"], "D0003");
    nlohmann::json result = grant(Q::QUEST_START, 0);
    // The three items carry D0001 in their data, yet they are expected under index 2 and not under
    // index 0.
    result["ret_eqp"] = {item(501, "HD11"), item(502, "BD11"), item(503, "LD11")};
    answer("TRUE", result);
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(2).size(), 3u);
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(0).size(), 0u);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_START), Q::QUEST_DONE);

    // Any other family ignores the list.
    quests().getReward(Q::QUEST_WIN, 0);
    // The wins claim can be sent because loadQuests() cleared that quest too. Its reply lists a
    // fourth item, and the count must stay at three.
    result = grant(Q::QUEST_WIN, 0);
    result["ret_eqp"] = {item(601, "HD11")};
    answer("TRUE", result);
    EXPECT_EQ(EqpMgr::getInstance().getEqpDataAll(2).size(), 3u);
}

TEST_F(ConnectQuestTest, ARefusedClaimChangesNothing) {
    struct Case {
        const char* errcode;
        const char* message;
    };
    // One code opens a message and the other two stay silent, but the state must be untouched in
    // all three cases.
    for (const Case c : {Case{"E2001", "network_err_continue"}, Case{"E1001", ""}, Case{"E9999", ""}}) {
        SCOPED_TRACE(c.errcode);
        // Removes the message of the previous case, which shown() would otherwise still report.
        box().destroy();
        loadQuests();
        quests().getReward(Q::QUEST_WIN, 0);
        // The refusal carries a full grant, so gold staying at 100 instead of 1100 proves that the
        // code is checked before the balances are written.
        answer(c.errcode, grant(Q::QUEST_WIN, 0));
        EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_CLEAR);
        EXPECT_EQ(DataMgr::getInstance().getGold(), 100);
        EXPECT_EQ(shown(), c.message);
        EXPECT_FALSE(busy());
    }
}

TEST_F(ConnectQuestTest, AClaimAnswerMarksTheQuestItAskedForWhateverTheEcho) {
    loadQuests();
    quests().getReward(Q::QUEST_WIN, 0);
    nlohmann::json result = grant(Q::QUEST_WIN, 0);
    result.erase("qtype");  // would read as family 0, the stage quests
    result.erase("qidx");
    // The quest to mark has to come from the request that was sent, since the reply no longer
    // names one.
    answer("TRUE", result);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_DONE);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_STAGE, 0), Q::QUEST_READY);
}

TEST_F(ConnectQuestTest, QuestSaveCarriesTheMainDinobotsStrings) {
    loadQuests();
    // Switching after the load leaves the new main dinobot with an empty wins string, so five wins
    // clear its first quest and trigger a save.
    DataMgr::getInstance().setUserDuzi(1);
    quests().chkQuest(Q::QUEST_WIN, 5, true);  // the second dinobot clears its first wins quest
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(keysOf(0), (std::vector<std::string>{"flag", "custno", "dcode", "quest_data"}));
    EXPECT_EQ(object(0)["flag"], "update_quest");
    EXPECT_EQ(object(0)["custno"], CUSTNO);
    EXPECT_EQ(object(0)["dcode"], "D0002");
    EXPECT_EQ(object(0)["quest_data"], quests().getSaveObj());
    EXPECT_EQ(object(0)["quest_data"]["win"], "1000000000");
    EXPECT_TRUE(busy());

    answer("TRUE");
    EXPECT_FALSE(busy());
    EXPECT_EQ(shown(), "");
    quests().chkQuest(Q::QUEST_WIN, 10, true);
    answer("E2001");
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_FALSE(busy());
}

TEST_F(ConnectQuestTest, DailyQuestFlagGoesOutWithoutHandlersAndNeverLeavesTheBusyMarkUp) {
    // Each way the post can end, with the mark down before it (a stage win) and up before it
    // (the armour draw reply that sent it, which hides the mark as its own last step).
    enum class End { TRUE_REPLY, REFUSED, GARBAGE, TRANSPORT, NEVER };
    for (bool markUp : {false, true}) {
        for (End end : {End::TRUE_REPLY, End::REFUSED, End::GARBAGE, End::TRANSPORT, End::NEVER}) {
            SCOPED_TRACE(std::to_string(markUp) + " " + std::to_string(static_cast<int>(end)));
            // Reloading gives each pass the same quest state, and clearing the record makes index
            // 0 the post of this pass.
            loadQuests();
            fake().clearRecord();
            if (markUp)
                box().showLoading();
            else
                box().hideLoading();
            quests().chkQuest(Q::QUEST_DAY_DRAW, 0, true);
            ASSERT_EQ(sentCount(), 1u);
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; the random value is not scripted here.
            EXPECT_EQ(sent(0).url.rfind(std::string(ACT) + "?ran=0", 0), 0u);
            EXPECT_EQ(
                object(0),
                (nlohmann::ordered_json{
                    {"flag", "update_day_quest"}, {"custno", CUSTNO}, {"qtype", "dayDraw"}, {"qdata", 1}}));
            EXPECT_EQ(busy(), markUp);
            switch (end) {
                case End::TRUE_REPLY:
                    answer("TRUE");
                    break;
                case End::REFUSED:
                    answer("E2001");
                    break;
                case End::GARBAGE:
                    answerRaw("<html>");
                    break;
                case End::TRANSPORT:
                    failTransport();
                    break;
                case End::NEVER:
                    break;
            }
            EXPECT_EQ(busy(), markUp) << "the action around it owns the mark";
            EXPECT_EQ(shown(), "") << "never a message";
            // The action around it ends.
            box().hideLoading();
            EXPECT_FALSE(busy());
            // After NEVER the post is still waiting. Answering it now keeps it from being taken
            // for the post of the next pass.
            for (auto id : fake().pendingIds()) fake().respond(id, 200, "{}");
        }
    }
}

TEST_F(ConnectQuestTest, AGrantWithoutABalanceKeyLeavesThatBalance) {
    loadQuests();
    quests().getReward(Q::QUEST_WIN, 0);
    // Gold, energy and two of the free counters are left out, and a missing key must not be read
    // as zero.
    answer("TRUE", {{"jewel", "310"}, {"free_je", 2}, {"qtype", Q::QUEST_WIN}, {"qidx", 0}});
    DataMgr& data = DataMgr::getInstance();
    EXPECT_EQ(data.getGold(), 100);
    EXPECT_EQ(data.getEnergy(), 200);
    EXPECT_EQ(data.getJewel(), 310);
    EXPECT_EQ(data.free_je(), 2);
    EXPECT_EQ(quests().getQuestState(Q::QUEST_WIN, 0), Q::QUEST_DONE);
}

}  // namespace
