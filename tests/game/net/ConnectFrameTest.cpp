/*
 * Checks what the server actions have in common, mostly by claiming one finished quest. A request
 * is sent, a chosen reply or failure is fed back through the fake transport, and the quest's
 * state, the gold, the busy mark and the message box show whether the reply was taken. Further
 * tests cover requests that wait for each other on the shared channel, posts that run beside it,
 * what is written to the log, and calls made while there is no client.
 */
#include <algorithm>

#include "game/net/ConnectTestEnv.hpp"

namespace {

using Q = QuestMgr;

/// What every action shares, seen through the quest actions: request form 1, the busy mark,
/// the channels, unreadable replies and what is logged.
class ConnectFrameTest : public ConnectTestEnv {
  protected:
    // Only the first entry has a win quest that is finished and not yet claimed, and gold starts
    // at 100. A reward that arrives thus moves the state from QUEST_CLEAR to QUEST_DONE and the
    // gold to 900, while one that is ignored changes neither.
    void SetUp() override {
        ConnectTestEnv::SetUp();
        nlohmann::json list = nlohmann::json::array();
        for (int d = 0; d < Q::DUZI_COUNT; ++d) list.push_back({{"st", "0"}, {"win", d == 0 ? "1" : ""}});
        QuestMgr::getInstance().init(nlohmann::json::object(), list, nullptr);
        DataMgr::getInstance().setGold(100);
    }
    // The reply to a successful claim, naming the quest that SetUp left ready.
    static nlohmann::json grant() {
        return {{"user_gold", 900}, {"user_energy", 0}, {"jewel", 0}, {"qtype", Q::QUEST_WIN}, {"qidx", 0}};
    }
    static int winState() { return QuestMgr::getInstance().getQuestState(Q::QUEST_WIN, 0); }
};

// The scripted random number makes the address predictable, so the whole request can be compared
// exactly. In qstr the quests are one digit each: the claimed one, index 0, is sent as 2 and the
// others as 0.
TEST_F(ConnectFrameTest, FormOneIsAUrlEncodedPostOfOneJsonVariable) {
    platform::Random::cosmetic().script({0.123456789});
    net().getQuestReward(Q::QUEST_WIN, 0);
    ASSERT_EQ(sentCount(), 1u);
    const platform::HttpRequest& r = sent(0);
    EXPECT_EQ(r.method, platform::HttpRequest::Method::POST);
    EXPECT_EQ(r.body, platform::HttpRequest::Body::URL_ENCODED);
    EXPECT_EQ(r.url, std::string(ACT) + "?ran=0.123456789");
    ASSERT_EQ(r.fields.size(), 1u);
    EXPECT_EQ(r.fields[0].first, "myObject");
    EXPECT_EQ(
        r.fields[0].second,
        R"({"flag":"quest_reward","custno":"K7Q2Z9","dcode":"D0001","qtype":3,"qidx":0,"qstr":"2000000000"})");
    // Checks the same field as it goes over the wire, with braces, quotes, colons and commas
    // percent-encoded.
    EXPECT_EQ(platform::encodeFields(r.fields),
              "myObject=%7B%22flag%22%3A%22quest_reward%22%2C%22custno%22%3A%22K7Q2Z9%22%2C%22dcode%22%3A%"
              "22D0001%22%2C"
              "%22qtype%22%3A3%2C%22qidx%22%3A0%2C%22qstr%22%3A%222000000000%22%7D");
}

TEST_F(ConnectFrameTest, TheRandomQueryIsPlainDecimalAndEveryRequestDrawsAnew) {
    // The middle value is the telling one: default number formatting would give 1e-07 and not
    // 0.0000001. Zero must come out as a bare 0.
    platform::Random::cosmetic().script({0.0, 0.0000001, 0.999});
    net().updateDayQuestState("dayStage", 1);
    net().updateDayQuestState("dayStage", 1);
    net().updateDayQuestState("dayStage", 1);
    ASSERT_EQ(sentCount(), 3u);
    EXPECT_EQ(sent(0).url, std::string(ACT) + "?ran=0");
    EXPECT_EQ(sent(1).url, std::string(ACT) + "?ran=0.0000001");
    EXPECT_EQ(sent(2).url, std::string(ACT) + "?ran=0.999");
}

// Every way for an action to end must hide the busy mark, or the player would be left waiting. An
// unknown code ends without a message even when its body looks like a grant.
TEST_F(ConnectFrameTest, TheBusyMarkShowsWhileAnActionIsUnderWayAndHidesOnEveryEnd) {
    struct Case {
        const char* name;
        std::function<void()> end;
        const char* message;
    };
    const Case cases[] = {
        {"granted", [this] { answer("TRUE", grant()); }, ""},
        {"refused", [this] { answer("E2001"); }, "network_err_continue"},
        {"unknown code", [this] { answer("E4242", grant()); }, ""},
        {"transport error", [this] { failTransport(); }, "network_err_continue"},
        {"error status", [this] { fake().respondNext(503, "busy"); }, "network_err_continue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A box left by the case before would otherwise be read as this case's message.
        box().destroy();
        net().getQuestReward(Q::QUEST_WIN, 0);
        EXPECT_TRUE(busy());
        c.end();
        EXPECT_FALSE(busy());
        EXPECT_EQ(shown(), c.message);
    }
}

TEST_F(ConnectFrameTest, UnreadableRepliesGoTheWayOfATransportErrorAndChangeNothing) {
    struct Case {
        const char* name;
        std::string body;
    };
    // The bodies go from no JSON at all to a well-formed reply with one value of the wrong kind.
    // Several hold a valid user_gold of 900 beside the bad part. The last two break limits: 100
    // nested lists, and a note of 2 << 20 = 2,097,152 characters.
    const Case cases[] = {
        {"empty", ""},
        {"not JSON", "<html><body>502 Bad Gateway</body></html>"},
        {"cut off", R"({"info":{"errcode":"TRUE"},"result":{"user_gold":9)"},
        {"a list", R"([{"info":{"errcode":"TRUE"}}])"},
        {"no envelope", R"({"errcode":"TRUE","user_gold":900})"},
        {"no result", R"({"info":{"errcode":"TRUE","flag":"quest_reward"}})"},
        {"result a list", R"({"info":{"errcode":"TRUE","flag":"quest_reward"},"result":[900]})"},
        {"info a text", R"({"info":"TRUE","result":{"user_gold":900}})"},
        {"errcode a number", R"({"info":{"errcode":1,"flag":"quest_reward"},"result":{"user_gold":900}})"},
        {"errcode missing", R"({"info":{"flag":"quest_reward"},"result":{"user_gold":900}})"},
        {"balance a record", R"({"info":{"errcode":"TRUE"},"result":{"user_gold":{"v":900},"jewel":5}})"},
        {"balance a list", R"({"info":{"errcode":"TRUE"},"result":{"jewel":[5]}})"},
        {"armour a record", R"({"info":{"errcode":"TRUE"},"result":{"user_gold":900,"ret_eqp":{"idx":1}}})"},
        {"nested too deeply", R"({"info":{"errcode":"TRUE"},"result":{"user_gold":900,"note":)" +
                                  std::string(100, '[') + std::string(100, ']') + "}}"},
        {"larger than the limit", R"({"info":{"errcode":"TRUE"},"result":{"user_gold":900,"note":")" +
                                      std::string(2 << 20, 'x') + "\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box().destroy();
        net().getQuestReward(Q::QUEST_WIN, 0);
        answerRaw(c.body);
        EXPECT_FALSE(busy());
        EXPECT_EQ(shown(), "network_err_continue");
        // Still 100 even where the reply had a readable 900, so a reply is checked as a whole
        // before any of it is applied.
        EXPECT_EQ(DataMgr::getInstance().getGold(), 100);
        EXPECT_EQ(winState(), Q::QUEST_CLEAR);
    }
    // Loose values of the right kind are read as the server's values always are.
    net().getQuestReward(Q::QUEST_WIN, 0);
    // Text is cut to a whole number, so "12.9" gives 12, and "lots" gives 0. A null does not spoil
    // the reply. It names no quest either, yet the claimed one is marked done.
    answerRaw(
        R"({"info":{"errcode":"TRUE"},"result":{"user_gold":"12.9","jewel":"lots","user_energy":null}})");
    EXPECT_EQ(DataMgr::getInstance().getGold(), 12);
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 0);
    EXPECT_EQ(winState(), Q::QUEST_DONE);
}

TEST_F(ConnectFrameTest, TwoRequestsOnTheSharedChannelEachGetTheirOwnReply) {
    // An arena save's reply sends two quest saves; the later carries the fuller state.
    QuestMgr::getInstance().chkQuest(Q::QUEST_WIN, 10, true);
    // Together with the call above this finishes the second and third win quests, at 10 and 30
    // wins. The first request shows 1100000000 and the one that waited shows 1110000000.
    QuestMgr::getInstance().chkQuest(Q::QUEST_WIN, 30, true);
    ASSERT_EQ(sentCount(), 1u) << "the second waits for the first";
    EXPECT_EQ(object(0)["quest_data"]["win"], "1100000000");
    answer("E2001");
    EXPECT_EQ(shown(), "network_err_continue");
    ASSERT_EQ(sentCount(), 2u);
    EXPECT_EQ(object(1)["quest_data"]["win"], "1110000000");
    // Cleared so that an empty text afterwards speaks for the second reply alone.
    box().destroy();
    answer("TRUE");
    EXPECT_EQ(shown(), "") << "the second reply is the second request's";

    // A claim waiting behind a save gets its grant; the save's refusal is not taken as the claim's.
    net().updateQuestState();
    // Waits behind the save, so the count is 3: two earlier requests and this save.
    net().getQuestReward(Q::QUEST_WIN, 0);
    ASSERT_EQ(sentCount(), 3u);
    // This TRUE belongs to the save. If the claim took it, the quest would be done without its
    // reward, hence the checks that state and gold have not moved.
    answer("TRUE");  // the save
    EXPECT_EQ(winState(), Q::QUEST_CLEAR);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 100);
    ASSERT_EQ(sentCount(), 4u);
    EXPECT_EQ(flagOf(3), "quest_reward");
    answer("TRUE", grant());
    EXPECT_EQ(winState(), Q::QUEST_DONE);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 900);
}

TEST_F(ConnectFrameTest, OwnLoadersRunBesideTheSharedOneAndTheirAnswersCrossNothing) {
    net().getQuestReward(Q::QUEST_WIN, 0);
    net().updateDayQuestState("dayArena", 1);
    ASSERT_EQ(sentCount(), 2u) << "the fire-and-forget post does not wait";
    // Both requests are open at once and are answered in reverse order, so they have to be
    // addressed by id.
    const auto claim = fake().requests()[0].id;
    const auto daily = fake().requests()[1].id;
    // The daily flag's answer, even a grant-shaped one, reaches no handler.
    answerId(daily, "TRUE", grant());
    EXPECT_EQ(winState(), Q::QUEST_CLEAR);
    // The daily post ending must not hide the mark that belongs to the claim.
    EXPECT_TRUE(busy());
    answerId(claim, "TRUE", grant());
    EXPECT_EQ(winState(), Q::QUEST_DONE);
    EXPECT_FALSE(busy());
}

TEST_F(ConnectFrameTest, TheAccountNumberIsSentButNeverLogged) {
    net().getQuestReward(Q::QUEST_WIN, 0);
    // Puts the account number into an unreadable reply, so a log line that quoted the body would
    // give it away. The third claim does the same inside valid JSON with a bad value.
    answerRaw("not json " + std::string(CUSTNO));
    net().getQuestReward(Q::QUEST_WIN, 0);
    failTransport();
    net().getQuestReward(Q::QUEST_WIN, 0);
    answerRaw(R"({"info":{"errcode":"TRUE"},"result":{"custno":"K7Q2Z9","jewel":[1]}})");
    net().updateDayQuestState("dayStage", 1);
    EXPECT_NE(sent(0).field("myObject").find(CUSTNO), std::string::npos);
    // Makes sure the three failures were logged; with an empty log the loop below would pass
    // without checking anything.
    ASSERT_GE(log().size(), 3u);
    for (const auto& line : log()) EXPECT_EQ(line.find(CUSTNO), std::string::npos) << line;
}

// Calls made without a client are dropped, not kept for later: once it is wired again, one request
// goes out and not three.
TEST_F(ConnectFrameTest, NothingIsSentBeforeTheRootIsSet) {
    dropClient();
    net().updateQuestState();
    net().getQuestReward(Q::QUEST_WIN, 0);
    EXPECT_EQ(sentCount(), 0u);
    EXPECT_FALSE(busy());
    wire();
    net().updateQuestState();
    EXPECT_EQ(sentCount(), 1u);
}

TEST_F(ConnectFrameTest, ADroppedClientLeavesNoHandlerBehind) {
    net().getQuestReward(Q::QUEST_WIN, 0);
    dropClient();
    // The transport still holds the request, so the answer is delivered and this returns true. It
    // is a full grant, and still neither the quest nor the gold may change.
    EXPECT_TRUE(fake().respondNext(200, envelope("TRUE", "quest_reward", grant())));
    EXPECT_EQ(winState(), Q::QUEST_CLEAR);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 100);
}

}  // namespace
