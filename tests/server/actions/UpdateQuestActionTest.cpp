/*
 * Uploads quest strings, which hold one digit for each quest: 0 ready, 1 cleared, 2 rewarded. The
 * server merges an upload with what it has stored, and the tests read the outcome from the reply
 * and from game info. Cleared marks follow the upload in both directions, but a reward is only set
 * by a claim and is not lost again. A malformed upload is refused as a whole.
 */
#include "tests/server/actions/QuestFixture.hpp"

namespace server::testing {
namespace {

using UpdateQuestActionTest = QuestFixture;

TEST_F(UpdateQuestActionTest, StoresTheAccountsStringsAndTheMainDinobotsOnly) {
    json reply = updateQuest(
        questData(
            {{"upgEqp", "11"}, {"slotEqp", "1"}, {"st", "1"}, {"stage", "1010"}, {"win", "1110000000"}}),
        "D0002");
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["info"]["flag"], "update_quest");

    json r = info();
    // A short string is filled with 0 up to the number of quests of its type, so "11" becomes six
    // digits here and "1" becomes four below.
    EXPECT_EQ(r["cquest_list"]["upgEqp"], "110000");
    EXPECT_EQ(r["cquest_list"]["slotEqp"], "1000");
    // The entry at index 1 belongs to D0002, the dinobot named in the upload.
    const json& d2 = r["quest_list"][1];
    EXPECT_EQ(d2["st"], "1");
    EXPECT_EQ(d2["stage"], "1010000000000000");
    EXPECT_EQ(d2["win"], "1110000000");
    EXPECT_EQ(d2["tier"], "0000");
    // The other dinobots are untouched.
    for (int i : {0, 2, 7}) EXPECT_EQ(r["quest_list"][i]["stage"], "") << i;
}

// The second digit goes from 1 back to 0, so a cleared mark is replaced and not collected over
// several uploads.
TEST_F(UpdateQuestActionTest, ALaterUploadReplacesAnEarlierOne) {
    ASSERT_EQ(code(updateQuest(questData({{"tier", "1100"}}))), "TRUE");
    ASSERT_EQ(code(updateQuest(questData({{"tier", "1000"}}))), "TRUE");
    EXPECT_EQ(questString("tier", 0), "1000");
}

TEST_F(UpdateQuestActionTest, RewardedQuestsStayRewarded) {
    winBattles("D0001", 10);
    ASSERT_EQ(code(updateQuest(questData({{"win", "1"}}))), "TRUE");
    ASSERT_EQ(code(claim(3, 0, "2")), "TRUE");
    // A stale upload that still shows the quest cleared, or not even that, keeps the reward.
    json reply = updateQuest(questData({{"win", "01"}}));
    // Digit by digit, "01" over a stored "2": the first stays 2, the second becomes 1, and the
    // other eight are filled with 0.
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["quest_data"]["win"], "2100000000");
    EXPECT_EQ(questString("win", 0), "2100000000");
    // And a reward the server never granted is only a cleared quest, still to be claimed.
    ASSERT_EQ(code(updateQuest(questData({{"win", "2200000000"}}))), "TRUE");
    // The first 2 was granted by the claim and stays. The second was not, so it is stored as 1,
    // and the claim below can still pay it.
    EXPECT_EQ(questString("win", 0), "2100000000");
    EXPECT_EQ(code(claim(3, 1, "2200000000")), "TRUE");
}

TEST_F(UpdateQuestActionTest, RefusesAnythingButQuestStringsAndStoresNothing) {
    struct Case {
        const char* what;
        json request;
    };
    auto with = [](const json& strings) { return questData(strings); };
    // questData gives a full set of strings, so erasing one leaves an object whose only fault is
    // the missing key.
    json noStage = questData();
    noStage.erase("stage");
    const Case cases[] = {
        {"a letter", with({{"stage", "10a0"}})},
        {"a state beyond rewarded", with({{"tier", "3"}})},
        {"longer than the type", with({{"upgEqp", "0000000"}})},
        {"two start digits", with({{"st", "11"}})},
        {"a number for a string", with({{"tier", 1100}})},
        {"a full-width digit", with({{"win", "１"}})},
        {"a missing string", noStage},
        {"not an object", json::array({"1"})},
    };
    for (const auto& c : cases) {
        json reply = updateQuest(c.request);
        EXPECT_EQ(code(reply), "E9003") << c.what;
        EXPECT_EQ(reply["info"]["flag"], "update_quest") << c.what;
    }
    // The strings are valid here and only the dinobot code is refused. The request after it has no
    // quest_data at all.
    EXPECT_EQ(code(updateQuest(questData({{"stage", "1"}}), "D0009")), "E9003");
    EXPECT_EQ(code(action({{"flag", "update_quest"}, {"custno", custno}, {"dcode", "D0001"}})), "E9003");
    // A stored string would be filled with zeros, so an empty text shows that nothing was written,
    // not even the valid strings of a refused upload.
    json r = info();
    for (const auto& entry : r["quest_list"])
        for (const auto& [key, value] : entry.items()) EXPECT_EQ(value, "") << key;
    EXPECT_EQ(r["cquest_list"]["upgEqp"], "");
}

TEST_F(UpdateQuestActionTest, AnUnknownAccountIsRefused) {
    // All but the account number is valid, so the answer is E6001 and not the E9003 of a malformed
    // request.
    json reply = action(
        {{"flag", "update_quest"}, {"custno", "9999999"}, {"dcode", "D0001"}, {"quest_data", questData()}});
    EXPECT_EQ(code(reply), "E6001");
}

}  // namespace
}  // namespace server::testing
