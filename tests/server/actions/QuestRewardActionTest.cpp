/*
 * Checks the claiming of quest rewards: a test puts the account or a dinobot into some state,
 * sends a claim, and compares the reply code, the paid amounts and the stored quest strings. State
 * is written straight to the database or through the record store, since the server judges a
 * mission by its own values and not by the claim. In the expected codes, E9003 stands for a
 * malformed claim, E9004 for an unmet mission, E9005 for a reward already taken and E9006 for too
 * little room. Balances are read before and after, so a refusal must also leave them untouched.
 */
#include <functional>
#include <optional>

#include "tests/server/actions/QuestFixture.hpp"

namespace server::testing {
namespace {

class QuestRewardActionTest : public QuestFixture {
  protected:
    // The order of the fields is the order of the gain lists in the cases: {0, 500, 0, 0, 0, 0} is
    // 500 energy. Both functions that fill it have to keep to it.
    struct Balances {
        std::int64_t gold, energy, jewel, ge, ee, je;
        bool operator==(const Balances&) const = default;
    };
    friend std::ostream& operator<<(std::ostream& out, const Balances& b) {
        return out << b.gold << "/" << b.energy << "/" << b.jewel << "/" << b.ge << "/" << b.ee << "/"
                   << b.je;
    }
    // Reads the stored totals through a fresh game-info request, independently of what a claim's
    // reply says.
    Balances balances() {
        const json u = info()["user_info"];
        return {u["user_gold"], u["user_energy"], u["jewel"], u["free_ge"], u["free_ee"], u["free_je"]};
    }
    /// A stored value the server judges a mission by: an account column, a dinobot's, or
    /// the dinobot's record as the battle and armour actions write it.
    struct Stored {
        const char* dcode;  // null for the account
        const char* column;
        json value;
        // The empty default lets a plain column value be written with three initialisers. When a
        // function is set it takes precedence, and the other three members are ignored.
        std::function<void(QuestRewardActionTest&)> record = {};
    };
    static Stored tier(std::int64_t t) {
        // The lambda runs later, when store() is called, so it captures its numbers by value.
        return {nullptr, nullptr, {}, [t](auto& test) { test.records().tierReached(test.id(), "D0001", t); }};
    }
    static Stored wins(int n, const char* dcode = "D0001") {
        return {nullptr, nullptr, {}, [n, dcode](auto& test) { test.winBattles(dcode, n); }};
    }
    /// Wins, a loss, and more wins.
    static Stored winsThenLoss(int before, int after) {
        // The loss breaks the streak but not the win count: 4 and 4 give eight wins and a streak
        // of four.
        return {nullptr, nullptr, {}, [before, after](auto& test) {
                    test.winBattles("D0001", before);
                    test.records().battleLost(test.id(), "D0001");
                    test.winBattles("D0001", after);
                }};
    }
    static Stored armourLv(ArmourGrade grade, std::int64_t level) {
        return {nullptr, nullptr, {}, [grade, level](auto& test) {
                    test.records().armourLevelReached(test.id(), "D0001", grade, level);
                }};
    }
    std::int64_t id() const { return std::stoll(custno); }
    // Tries the record function first, then a dinobot's column, then an account column. Without a
    // value it does nothing, and an account value must be an integer.
    void store(const std::optional<Stored>& stored) {
        if (!stored) return;
        if (stored->record)
            stored->record(*this);
        else if (stored->dcode)
            setDinobot(stored->dcode, stored->column, stored->value);
        else
            setAccount(stored->column, stored->value.get<std::int64_t>());
    }
    // Takes the same six totals from a claim's reply, so that they can be compared with
    // balances().
    static Balances replied(const json& result) {
        return {result["user_gold"], result["user_energy"], result["jewel"],
                result["free_ge"],   result["free_ee"],     result["free_je"]};
    }
};

// Each case meets one mission, claims it and expects the same totals from the reply and from
// storage.
TEST_F(QuestRewardActionTest, PaysTheCataloguesRewardOnceAndAnswersTheNewTotals) {
    struct Case {
        const char* what;
        int qtype, qidx;
        const char* qstr;
        std::optional<Stored> meet;
        Balances gain;
    };
    // The index is a position in the claim string, and the digit there must be 2. For "30 wins",
    // index 2 points to the third digit of "112"; the digits before it carry the states of the
    // type's other quests. The HP lab case stores 49 for a mission at 45, so passing the threshold
    // is enough.
    const Case cases[] = {
        {"stage A Normal", 0, 0, "2", Stored{"D0001", "stage", "1000000000000000"}, {500, 0, 0, 0, 0, 0}},
        {"stage F",
         0,
         15,
         "0000000000000002",
         Stored{"D0001", "stage", "0000000000000001"},
         {0, 0, 160, 0, 0, 0}},
        {"Gold tier", 2, 1, "12", tier(2), {0, 0, 100, 0, 0, 0}},
        {"30 wins", 3, 2, "112", wins(30), {0, 0, 20, 0, 0, 0}},
        {"a streak of 7", 4, 2, "002", wins(7), {0, 500, 0, 0, 0, 0}},
        {"level 20", 5, 3, "0002", Stored{"D0001", "exp", 24700}, {0, 0, 0, 0, 1, 0}},
        {"100 enhancements", 6, 4, "00002", Stored{nullptr, "max_upg", 100}, {0, 0, 50, 0, 0, 0}},
        {"a C item at level 15", 8, 2, "002", armourLv(ArmourGrade::C, 15), {0, 500, 0, 0, 0, 0}},
        {"an S item at level 20", 11, 3, "0002", armourLv(ArmourGrade::S, 20), {0, 0, 250, 0, 0, 0}},
        {"30 slots", 12, 1, "12", Stored{nullptr, "slot_eqp", 30}, {0, 0, 10, 0, 0, 0}},
        {"attack lab 15", 13, 2, "002", Stored{"D0001", "a_lv", 15}, {0, 0, 0, 0, 0, 1}},
        {"defence lab 20", 14, 3, "0002", Stored{"D0001", "d_lv", 20}, {0, 0, 0, 3, 0, 0}},
        {"HP lab 45", 15, 8, "000000002", Stored{"D0001", "h_lv", 49}, {0, 0, 0, 0, 0, 3}},
        {"skill lab 40", 16, 7, "00000002", Stored{"D0001", "s_lv", 40}, {0, 0, 0, 0, 4, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();  // a fresh server and account per case
        store(c.meet);
        // Taken after the mission is met, so the difference is the claim's alone.
        const Balances before = balances();
        json reply = claim(c.qtype, c.qidx, c.qstr);
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(reply["info"]["flag"], "quest_reward");
        const json& r = reply["result"];
        EXPECT_EQ(r["qtype"], c.qtype);
        EXPECT_EQ(r["qidx"], c.qidx);
        EXPECT_EQ(r["ret_eqp"], json::array());
        const Balances expected{before.gold + c.gain.gold,   before.energy + c.gain.energy,
                                before.jewel + c.gain.jewel, before.ge + c.gain.ge,
                                before.ee + c.gain.ee,       before.je + c.gain.je};
        EXPECT_EQ(replied(r), expected);
        EXPECT_EQ(balances(), expected);

        // Once only: the second claim is refused and pays nothing.
        EXPECT_EQ(code(claim(c.qtype, c.qidx, c.qstr)), "E9005");
        EXPECT_EQ(balances(), expected);
        // googletest also calls SetUp before the body and TearDown after it. Both therefore run
        // twice in a row here, at the start and at the end, and have to bear that.
        TearDown();
    }
}

TEST_F(QuestRewardActionTest, TheClaimStringCarriesTheTypesOtherStates) {
    // The enhancement quests reach the server first with a claim: its string holds them all.
    setAccount("max_upg", 20);
    // Index 2 is claimed by the third digit; the two 1s are the states of quests 0 and 1, and the
    // server must store them as well.
    json reply = claim(6, 2, "112000");
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["qstr"], "112000");
    EXPECT_EQ(questString("upgEqp"), "112000");
    ASSERT_EQ(code(claim(6, 0, "212000")), "TRUE");
    // A claim string that forgot an earlier reward does not take it back.
    ASSERT_EQ(code(claim(6, 1, "020000")), "TRUE");
    // The result is the highest digit sent so far at each position: 112000, 212000 and 020000 give
    // 222000. The zeros in the last claim erased nothing.
    EXPECT_EQ(questString("upgEqp"), "222000");
}

// A win quest is kept for each dinobot, so two of them can claim the same one. A slot quest is
// kept for the account, so the second dinobot gets E9005 although it never claimed it.
TEST_F(QuestRewardActionTest, PerDinobotQuestsPayForEachDinobotAccountQuestsOnce) {
    winBattles("D0001", 5);
    winBattles("D0002", 5);
    ASSERT_EQ(code(claim(3, 0, "2", "D0001")), "TRUE");
    ASSERT_EQ(code(claim(3, 0, "2", "D0002")), "TRUE");
    // The one-digit claim is stored padded to the ten digits of its type.
    EXPECT_EQ(questString("win", 0), "2000000000");
    EXPECT_EQ(questString("win", 1), "2000000000");
    // The third dinobot took no part, so its string is still empty.
    EXPECT_EQ(questString("win", 2), "");

    setAccount("slot_eqp", 25);
    ASSERT_EQ(code(claim(12, 0, "2", "D0001")), "TRUE");
    EXPECT_EQ(code(claim(12, 0, "2", "D0002")), "E9005");
}

TEST_F(QuestRewardActionTest, TheStartQuestGivesTheArmourSetToTheClaimingDinobot) {
    json reply = claim(17, 0, "2", "D0003");
    ASSERT_EQ(code(reply), "TRUE");
    const json& items = reply["result"]["ret_eqp"];
    // Stops the test on a wrong count, since the loop below indexes three items.
    ASSERT_EQ(items.size(), 3u);
    const char* codes[] = {"HD11", "BD11", "LD11"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]["code"], codes[i]);
        EXPECT_EQ(items[i]["duzi_code"], "D0003");
        EXPECT_EQ(items[i]["exp"], 0);
        EXPECT_GT(items[i]["idx"].get<std::int64_t>(), 0);
    }
    EXPECT_EQ(items[0]["att"], 5);
    EXPECT_EQ(items[2]["sta"], 50);
    // The same items, ids and stats, come back in the armour list.
    json r = info();
    EXPECT_EQ(r["eqp_list"], items);
    EXPECT_EQ(r["quest_list"][2]["st"], "2");
    EXPECT_EQ(code(claim(17, 0, "2", "D0003")), "E9005");
    // The refused second claim must not have added another set.
    EXPECT_EQ(info()["eqp_list"].size(), 3u);
}

TEST_F(QuestRewardActionTest, TheStartSetNeedsThreeFreeSlots) {
    addArmour("D0001", 18);  // 18 of 20 slots used
    // The set has three pieces, and 18 + 3 would exceed the 20 slots. The refused claim also
    // leaves the quest string empty, so the reward can still be claimed later.
    EXPECT_EQ(code(claim(17, 0, "2")), "E9006");
    EXPECT_EQ(questString("st", 0), "");
    // Another dinobot's armour does not count, and 17 of 20 leaves room.
    game->database().prepare("DELETE FROM armour WHERE idx = (SELECT MAX(idx) FROM armour)").run();
    addArmour("D0002", 5);
    ASSERT_EQ(code(claim(17, 0, "2")), "TRUE");
    // The list covers all dinobots: 17 and 3 new pieces fill D0001 to exactly 20, and the 5 belong
    // to D0002.
    EXPECT_EQ(info()["eqp_list"].size(), 17u + 5u + 3u);
}

TEST_F(QuestRewardActionTest, ADailyQuestPaysOnlyWhenClearedToday) {
    EXPECT_EQ(code(claim(22, 0, "")), "E9004");
    ASSERT_EQ(code(drawArmour()), "TRUE");
    // Read after the draw, which sets the gold and then spends from it; otherwise the 1000 gold of
    // the reward could not be told apart.
    const Balances before = balances();
    json reply = claim(22, 0, "");
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["user_gold"], before.gold + 1000);
    EXPECT_EQ(info()["cquest_list"]["dayDraw"], "2");
    EXPECT_EQ(code(claim(22, 0, "")), "E9005");
    // The other daily quests are their own.
    EXPECT_EQ(code(claim(20, 0, "")), "E9004");

    // Cleared yesterday and claimed today: that day's quest is over.
    ASSERT_EQ(code(winStage()), "TRUE");
    const Balances cleared = balances();
    EXPECT_EQ(cleared.gold, before.gold + 1000 + 300) << "the claim and the save's own gold";
    // Moves the clock on by a day's worth of seconds. The stage quest cleared before that counts
    // as not met, E9004, rather than as already paid.
    now += 86400;
    EXPECT_EQ(code(claim(20, 0, "")), "E9004");
    EXPECT_EQ(balances(), cleared);
}

// Each claim is sent twice on one account, first just short of the goal and then with it met. The
// refusal must not use up the quest, or the second claim could not succeed.
TEST_F(QuestRewardActionTest, AMissionTheServerJudgesMustBeMetByItsOwnValues) {
    struct Case {
        const char* what;
        int qtype, qidx;
        const char* qstr;
        Stored nearlyMeet;
        Stored meet;
    };
    // Column values replace each other, while recorded wins add up: wins(4) followed by wins(1)
    // makes the five needed. For the streak, eight wins with a loss in the middle leave four in a
    // row, and one more makes five.
    const Case cases[] = {
        {"25 slots", 12, 0, "2", Stored{nullptr, "slot_eqp", 20}, Stored{nullptr, "slot_eqp", 25}},
        {"one enhancement", 6, 0, "2", Stored{nullptr, "max_upg", 0}, Stored{nullptr, "max_upg", 1}},
        {"level 5", 5, 0, "2", Stored{"D0001", "exp", 599}, Stored{"D0001", "exp", 600}},
        {"stage B Normal", 0, 3, "0002", Stored{"D0001", "stage", "1110000000000000"},
         Stored{"D0001", "stage", "0001000000000000"}},
        {"attack lab 5", 13, 0, "2", Stored{"D0001", "a_lv", 4}, Stored{"D0001", "a_lv", 5}},
        {"another dinobot's level does not count", 5, 0, "2", Stored{"D0002", "exp", 600},
         Stored{"D0001", "exp", 600}},
        {"Silver tier", 2, 0, "2", tier(0), tier(1)},
        {"the fourth tier", 2, 3, "0002", tier(3), tier(4)},
        {"5 wins", 3, 0, "2", wins(4), wins(1)},
        {"another dinobot's wins do not count", 3, 0, "2", wins(5, "D0002"), wins(5)},
        {"a streak of 5", 4, 1, "02", winsThenLoss(4, 4), wins(1)},
        {"a D item at level 5", 7, 0, "2", armourLv(ArmourGrade::D, 4), armourLv(ArmourGrade::D, 5)},
        {"another grade's level does not count", 10, 1, "02", armourLv(ArmourGrade::S, 20),
         armourLv(ArmourGrade::A, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        store(c.nearlyMeet);
        const Balances before = balances();
        EXPECT_EQ(code(claim(c.qtype, c.qidx, c.qstr)), "E9004");
        EXPECT_EQ(balances(), before);
        store(c.meet);
        EXPECT_EQ(code(claim(c.qtype, c.qidx, c.qstr)), "TRUE");
        TearDown();
    }
}

TEST_F(QuestRewardActionTest, RefusesClaimsOutsideTheCatalogueOrNotInTheClientsForm) {
    struct Case {
        const char* what;
        // Held as JSON rather than as numbers and text, so a case can send a wrong type, a
        // fraction or nothing.
        json qtype, qidx, qstr;
    };
    // The string's length is bounded by its type: tiers have four quests, so "20000" is one digit
    // too long, and wins have ten, so index 10 lies past the end.
    const Case cases[] = {
        {"type 1 names no quest", 1, 0, "2"},
        {"type 18 names no quest", 18, 0, "2"},
        {"type 23 names no quest", 23, 0, ""},
        {"a negative type", -1, 0, "2"},
        {"the type as a text", "3", 0, "2"},
        {"past the last win quest", 3, 10, "00000000002"},
        {"the start quest has one index", 17, 1, "2"},
        {"a daily quest has one index", 20, 1, ""},
        {"a negative index", 3, -1, "2"},
        {"a fractional index", 3, 0.5, "2"},
        {"the string does not claim the quest", 3, 1, "21"},
        {"the string is longer than the type", 2, 0, "20000"},
        {"the string has a stray character", 3, 0, "2x"},
        {"a daily claim carries no string", 22, 0, "2"},
        {"the start claim is the one digit 2", 17, 0, "1"},
        {"no string", 3, 0, nullptr},
    };
    const Balances before = balances();
    for (const auto& c : cases) {
        json request = {{"flag", "quest_reward"}, {"custno", custno}, {"dcode", "D0001"},
                        {"qtype", c.qtype},       {"qidx", c.qidx},   {"qstr", c.qstr}};
        // Null marks the case without a string; the key is removed, not sent as null.
        if (c.qstr.is_null()) request.erase("qstr");
        json reply = action(request);
        EXPECT_EQ(code(reply), "E9003") << c.what;
        EXPECT_EQ(reply["info"]["flag"], "quest_reward") << c.what;
    }
    EXPECT_EQ(code(claim(3, 0, "2", "D0009")), "E9003");
    EXPECT_EQ(code(claim(3, 0, "2", "")), "E9003");
    EXPECT_EQ(balances(), before);
    const json r = info();
    EXPECT_EQ(r["eqp_list"], json::array());
    // No refused claim may leave a trace in any dinobot's quest strings.
    for (const auto& entry : r["quest_list"])
        for (const auto& [key, value] : entry.items()) EXPECT_EQ(value, "") << key;
}

TEST_F(QuestRewardActionTest, AFreshAccountClaimsNoArenaOrArmourQuest) {
    const Balances before = balances();
    // The claims are well formed, so the answer is E9004 for an unmet mission and not E9003.
    for (const int type : {2, 3, 4, 7, 8, 9, 10, 11}) {
        EXPECT_EQ(code(claim(type, 0, "2")), "E9004") << type;
    }
    EXPECT_EQ(balances(), before);
}

// Totals stop at 2147483647, the largest signed 32-bit value. Gold starts 300 below it, so a
// reward of 1000 adds only 300. The 30 wins satisfy both quests claimed here.
TEST_F(QuestRewardActionTest, NoBalanceGrowsPastWhatTheClientReads) {
    winBattles("D0001", 30);
    setAccount("user_gold", 2147483647 - 300);
    setAccount("jewel", 2147483647);
    json reply = claim(3, 0, "2");  // 1000 gold
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["user_gold"], 2147483647);
    // The jewel balance is already full, yet the claim succeeds and the total stays where it is
    // instead of wrapping round.
    EXPECT_EQ(code(claim(3, 2, "112")), "TRUE");  // 20 crystals
    EXPECT_EQ(balances().jewel, 2147483647);
}

TEST_F(QuestRewardActionTest, AnUnknownAccountIsRefused) {
    // An account number that was never created on this server; the claim itself is well formed.
    custno = "9999999";
    EXPECT_EQ(code(claim(3, 0, "2")), "E6001");
}

}  // namespace
}  // namespace server::testing
