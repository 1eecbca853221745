// The server's rules for purchases and upgrades: its own prices, its refusals with every
// balance, the cool-downs, the deletes in the same transaction as the charge, and the
// outcomes it draws.
#include <map>
#include <set>

#include "server/ActionContext.hpp"
#include "server/FieldReader.hpp"
#include "server/Random.hpp"
#include "server/ServerClock.hpp"
#include "server/ServerConfig.hpp"
#include "server/actions/Actions.hpp"
#include "server/shop/ShopTable.hpp"
#include "server/store/NoticeStore.hpp"
#include "server/store/ShopStore.hpp"
#include "tests/server/actions/QuestFixture.hpp"

namespace server::testing {
namespace {

using T = ShopTable;

// Sends purchase requests for the fixture's account and checks all balances of a reply together.
// Writing the balances anew before a case keeps it independent of what the case before it spent.
class PurchaseActionsTest : public QuestFixture {
  protected:
    // The fields are taken by value, so the caller's object stays as it was. flag and custno are
    // assigned last and replace any keys of the same name.
    json act(const std::string& flag, json fields = json::object()) {
        fields["flag"] = flag;
        fields["custno"] = custno;
        return action(fields);
    }
    void setBalances(std::int64_t gold, std::int64_t energy, std::int64_t jewel) {
        setAccount("user_gold", gold);
        setAccount("user_energy", energy);
        setAccount("jewel", jewel);
    }
    // Each currency appears in the reply under two keys, and both must agree. The coupon keys need
    // only be present, since their counts depend on the test, which compares them itself where
    // they matter. Refused requests go through the same check, so a refusal has to carry every one
    // of these keys too.
    static void expectBalances(const json& reply, std::int64_t gold, std::int64_t energy,
                               std::int64_t jewel) {
        const json& r = reply["result"];
        EXPECT_EQ(r["user_gold"], gold);
        EXPECT_EQ(r["gold"], gold);
        EXPECT_EQ(r["user_energy"], energy);
        EXPECT_EQ(r["energy"], energy);
        EXPECT_EQ(r["jewel"], jewel);
        EXPECT_EQ(r["user_jewel"], jewel);
        for (const char* key : {"free_ge", "free_ee", "free_je", "draw_ge", "draw_ee"})
            EXPECT_TRUE(r.contains(key)) << key;
    }
    json accountInfo() { return info()["user_info"]; }
    std::int64_t id() const { return std::stoll(custno); }
    // Inserts directly into the store, past the draw, its charge and the slot limit, and returns
    // the new idx. The experience decides the level the server reckons with: HC12 with 70 counts
    // as level 2 in the tests below.
    std::int64_t item(const std::string& code, std::int64_t exp = 0, const std::string& dcode = "D0001") {
        ArmourRow row;
        row.code = code;
        row.duziCode = dcode;
        row.exp = exp;
        return ArmourStore(game->database()).insert(id(), row);
    }
    bool holds(std::int64_t idx) { return ShopStore(game->database()).armour(id(), idx).has_value(); }
};

TEST_F(PurchaseActionsTest, GoldChargesCostTheirCrystalsAndRefuseWhenShort) {
    struct Case {
        const char* type;
        std::int64_t jewel;
        const char* code;
        std::int64_t gold, jewelAfter;
    };
    // Both prices are met from each side. gold1 costs 500 crystals and fails at 499; gold2 costs
    // 50, leaves 10 of 60 and fails at 49. The account starts each case with 100 gold, so a
    // successful gold1 must end at 200100, which tells adding from overwriting.
    const std::vector<Case> cases = {
        {"gold1", 500, "TRUE", 200000, 0},
        {"gold2", 60, "TRUE", 20000, 10},
        {"gold1", 499, "E1001", 0, 499},
        {"gold2", 49, "E1001", 0, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.code);
        setBalances(100, 7, c.jewel);
        const json reply = act("charge_gold", {{"charge_type", c.type}});
        EXPECT_EQ(code(reply), c.code);
        if (std::string(c.code) == "TRUE") {
            EXPECT_EQ(reply["result"]["charge_amount"], c.gold);
        }
        expectBalances(reply, 100 + c.gold, 7, c.jewelAfter);
    }
    EXPECT_EQ(code(act("charge_gold", {{"charge_type", "gold9"}})), "E9003");
}

TEST_F(PurchaseActionsTest, TheLuckyChestGivesOneOfItsAmounts) {
    std::set<std::int64_t> seen;
    for (int i = 0; i < 30; ++i) {
        // 20 crystals pay for exactly one chest, so the balance of 0 checked below proves the
        // charge.
        setBalances(0, 0, 20);
        const json reply = act("charge_gold", {{"charge_type", "gold0"}});
        ASSERT_EQ(code(reply), "TRUE");
        const std::int64_t amount = reply["result"]["charge_amount"];
        EXPECT_NE(std::find(T::LUCKY_GOLD.begin(), T::LUCKY_GOLD.end(), amount), T::LUCKY_GOLD.end());
        expectBalances(reply, amount, 0, 0);
        seen.insert(amount);
    }
    // The commonest amount has 40 of 100 in the weights, so thirty independent draws all giving it
    // have a chance of about one in a trillion.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(PurchaseActionsTest, UnlocksChargeTheListPriceWhateverTheRequestSays) {
    setBalances(0, 0, 150);
    // The request offers 1 crystal, yet the list price of 100 is taken and 150 becomes 50.
    json reply = act("buy_duzi", {{"dcode", "D0005"}, {"price", 1}});
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["dcode"], "D0005");
    expectBalances(reply, 0, 0, 50);
    EXPECT_EQ(info()["duzi_list"][4]["lockf"], "N");

    reply = act("buy_duzi", {{"dcode", "D0005"}, {"price", 100}});
    EXPECT_EQ(code(reply), "E9007") << "bought already";
    reply = act("buy_duzi", {{"dcode", "D0001"}, {"price", 0}});
    EXPECT_EQ(code(reply), "E9007") << "never locked";
    // The offer equals the 50 crystals still held and is refused all the same, because the list
    // price decides. The refusal must leave both the balance and the lock as they were.
    reply = act("buy_duzi", {{"dcode", "D0007"}, {"price", 50}});
    EXPECT_EQ(code(reply), "E1001");
    expectBalances(reply, 0, 0, 50);
    EXPECT_EQ(info()["duzi_list"][6]["lockf"], "Y");
}

TEST_F(PurchaseActionsTest, DrawsChargeTheirPriceOrTakeACouponForASingleItem) {
    struct Case {
        const char* type;
        std::int64_t coupons;
        std::int64_t gold, energy, jewel;  // after, from 10000 / 10000 / 1000
        std::size_t items;
        std::int64_t couponsAfter;
    };
    // Single draws cost 1500 gold, 1000 energy or 100 crystals; draws of five cost 6000, 4000 or
    // 400, the price of four. A coupon pays for a single draw in full, so the balances stay at
    // their start. The last row holds a coupon but draws five, so it pays 400 crystals and keeps
    // the coupon.
    const std::vector<Case> cases = {
        {"eqp_g", 0, 8500, 10000, 1000, 1, 0},  {"eqp_g5", 0, 4000, 10000, 1000, 5, 0},
        {"eqp_e", 0, 10000, 9000, 1000, 1, 0},  {"eqp_e5", 0, 10000, 6000, 1000, 5, 0},
        {"eqp_j", 0, 10000, 10000, 900, 1, 0},  {"eqp_j5", 0, 10000, 10000, 600, 5, 0},
        {"eqp_g", 2, 10000, 10000, 1000, 1, 1}, {"eqp_e", 1, 10000, 10000, 1000, 1, 0},
        {"eqp_j", 1, 10000, 10000, 1000, 1, 0}, {"eqp_j5", 1, 10000, 10000, 600, 5, 1},
    };
    std::set<std::int64_t> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " coupons " + std::to_string(c.coupons));
        setBalances(10000, 10000, 1000);
        // The cases add 26 items to one account, more than the 20 slots it starts with.
        setAccount("slot_eqp", 100);
        for (const char* coupon : {"free_ge", "free_ee", "free_je"}) setAccount(coupon, c.coupons);
        const json reply = act("buy_eqp", {{"buy_type", c.type}, {"duzi_code", "D0002"}});
        ASSERT_EQ(code(reply), "TRUE");
        expectBalances(reply, c.gold, c.energy, c.jewel);
        EXPECT_EQ(reply["result"]["buy_type"], c.type);
        // The currency letter follows the four characters of eqp_, so it sits at index 4 and tells
        // which coupon this draw may take.
        const char* used = c.type[4] == 'g' ? "free_ge" : c.type[4] == 'e' ? "free_ee" : "free_je";
        EXPECT_EQ(reply["result"][used], c.couponsAfter);
        const json& list = reply["result"]["item_list"];
        ASSERT_EQ(list.size(), c.items);
        for (const json& entry : list) {
            EXPECT_EQ(entry["duzi_code"], "D0002");
            const std::string itemCode = entry["code"];
            ASSERT_EQ(itemCode.size(), 4u);
            EXPECT_NE(std::string("HBL").find(itemCode[0]), std::string::npos);
            EXPECT_GE(T::gradeOf(itemCode[1]), 0);
            // The set outlives the single case, so an idx that repeats one from any earlier draw
            // fails here.
            EXPECT_TRUE(ids.insert(entry["idx"].get<std::int64_t>()).second) << "ids are never reused";
        }
    }
    // Equal sizes show that every drawn item was stored and that the account began with no armour.
    EXPECT_EQ(info()["eqp_list"].size(), ids.size());
}

TEST_F(PurchaseActionsTest, DrawsRefuseShortBalancesAndFullArmour) {
    struct Case {
        const char* type;
        std::int64_t gold, energy, jewel;
        const char* code;
    };
    // Every balance is one unit below its price: 1499 of 1500 gold, 999 of 1000 energy and 399 of
    // 400 crystals. Each currency has its own code for a shortage.
    const std::vector<Case> cases = {
        {"eqp_g", 1499, 0, 0, "E3004"},
        {"eqp_e", 0, 999, 0, "E3003"},
        {"eqp_j5", 0, 0, 399, "E1001"},
    };
    // A coupon would pay for a single draw and hide the shortage.
    for (const char* coupon : {"free_ge", "free_ee", "free_je"}) setAccount(coupon, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setBalances(c.gold, c.energy, c.jewel);
        const json reply = act("buy_eqp", {{"buy_type", c.type}, {"duzi_code", "D0001"}});
        EXPECT_EQ(code(reply), c.code);
        expectBalances(reply, c.gold, c.energy, c.jewel);
    }
    setBalances(100000, 0, 0);
    // 16 items leave four free slots, so the draw of five is refused as a whole, while the single
    // draw still fits and brings the count to 17. With 100000 gold at hand, the refusal cannot
    // come from the price.
    addArmour("D0001", 16);  // 20 slots
    EXPECT_EQ(code(act("buy_eqp", {{"buy_type", "eqp_g5"}, {"duzi_code", "D0001"}})), "E9008");
    EXPECT_EQ(code(act("buy_eqp", {{"buy_type", "eqp_g"}, {"duzi_code", "D0001"}})), "TRUE");
    EXPECT_EQ(info()["eqp_list"].size(), 17u);
}

TEST_F(PurchaseActionsTest, TheBestGradeOwnedIsRecorded) {
    EXPECT_EQ(ShopStore(game->database()).record(id()).bestGrade, -1);
    setBalances(0, 0, 10000);
    setAccount("slot_eqp", 100);
    // Starts at -1, the value the record holds before the first draw, so that any grade drawn
    // replaces it.
    int best = -1;
    for (int i = 0; i < 4; ++i) {
        // Four draws at 400 crystals take 1600 of the 10000, so none of them fails for lack of
        // crystals.
        const json reply = act("buy_eqp", {{"buy_type", "eqp_j5"}, {"duzi_code", "D0001"}});
        for (const json& entry : reply["result"]["item_list"])
            best = std::max(best, T::gradeOf(entry["code"].get<std::string>()[1]));
    }
    EXPECT_EQ(ShopStore(game->database()).record(id()).bestGrade, best);
}

// The handler called directly with two sources of the same seed: raising the S weight
// only ever turns draws into S.
TEST_F(PurchaseActionsTest, AnSGradeNoticeRaisesTheSChance) {
    auto sCount = [this](bool notice) {
        if (notice) {
            NoticeRow row;
            row.type = "grade_s_up";
            row.sdate = START_TIME - 10;
            row.edate = START_TIME + 3600;
            NoticeStore(game->database()).insert(row);
        }
        // Each run builds its own source from the same seed, so the two runs differ only in the
        // notice. The clock stands still at START_TIME, inside the notice's time span.
        Random random(7);
        ServerClock clock([] { return START_TIME; });
        ServerConfig config;
        int s = 0;
        for (int i = 0; i < 60; ++i) {
            setBalances(0, 0, 400);
            // 60 rounds add 300 items, and without this the account would run out of slots after a
            // few rounds.
            game->database().prepare("DELETE FROM armour").run();
            const json fields = {{"buy_type", "eqp_j5"}, {"duzi_code", "D0001"}};
            FieldReader reader(fields);
            ActionContext ctx{game->database(), random, clock, config, reader, "buy_eqp", "E9003", id()};
            const Reply reply = actions::buyEqp(ctx);
            EXPECT_TRUE(reply.succeeded());
            for (const json& entry : reply.result["item_list"])
                s += entry["code"].get<std::string>()[1] == 'S';
        }
        return s;
    };
    // The plain run has to come first, because the notice inserted by the other run stays in the
    // database.
    const int plain = sCount(false);
    const int raised = sCount(true);
    // With S weighing 8 of 100, the 300 items should hold about 24 of that grade. Half as much
    // again makes it 12 of 104, or about 35.
    EXPECT_GT(plain, 0);
    EXPECT_GT(raised, plain);
}

// ---- outcomes forced by the scripted source ----
// Each draw takes one scripted fraction as its position in the weights or the range it picks
// from: 0.30 of the energy draw's grades {20, 42, 28, 8, 2} is C, 0.5 of the parts H, B, L is B.

TEST_F(PurchaseActionsTest, EachDrawnItemIsTheGradePartColourAndStatTheScriptPicks) {
    struct Case {
        const char* type;
        std::vector<double> script;  // grade, part, colour, stat
        const char* code;
        const char* stat;
        std::int64_t value;
    };
    // The third row reads: 0.80 is 80 of 100, between 62 and 90, so grade B; 0.99 of the three
    // parts is L; 0.99 of the four colours is 4; and a stat fraction of 0.5 adds 25 to the lowest
    // value of 250. The part also decides which stat is checked: att for H, def for B and sta for
    // L.
    const std::vector<Case> cases = {
        {"eqp_e", {0.10, 0.0, 0.0, 0.99}, "HD11", "att", 5 + 1},
        {"eqp_e", {0.30, 0.5, 0.5, 0.0}, "BC13", "def", 5},
        {"eqp_e", {0.80, 0.99, 0.99, 0.5}, "LB14", "sta", 250 + 25},
        {"eqp_e", {0.95, 0.0, 0.3, 0.0}, "HA12", "att", 45},
        {"eqp_e", {0.99, 0.0, 0.0, 0.99}, "HS11", "att", 80 + 16},
        // The gold draw never gives S, the crystal draw never D.
        {"eqp_g", {0.999, 0.0, 0.0, 0.0}, "HA11", "att", 45},
        {"eqp_j", {0.0, 0.0, 0.0, 0.0}, "HC11", "att", 12},
    };
    setAccount("slot_eqp", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.code);
        setBalances(10000, 10000, 1000);
        random->script(c.script);
        const json reply = act("buy_eqp", {{"buy_type", c.type}, {"duzi_code", "D0003"}});
        ASSERT_EQ(code(reply), "TRUE");
        // One item takes four fractions. Anything left over would mean that the handler drew
        // fewer, so the values would no longer stand for what the case says.
        EXPECT_EQ(random->scriptedLeft(), 0u);
        ASSERT_EQ(reply["result"]["item_list"].size(), 1u);
        const json& entry = reply["result"]["item_list"][0];
        EXPECT_EQ(entry["code"], c.code);
        EXPECT_EQ(entry[c.stat], c.value);
        EXPECT_EQ(entry["duzi_code"], "D0003");
        // The row is read back by the idx from the reply, so the reply and the store must describe
        // the same item.
        const auto stored = ShopStore(game->database()).armour(id(), entry["idx"].get<std::int64_t>());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->code, c.code);
    }
}

TEST_F(PurchaseActionsTest, AFiveItemDrawTakesTheScriptInItemOrder) {
    setAccount("slot_eqp", 100);
    setBalances(0, 0, 400);
    std::vector<double> script;
    // Each item gets its four fractions in a row, twenty in all, and only the grade varies. A
    // handler that drew all five grades first would read 0.1, 0, 0, 0 and 0.3 as grades and give
    // four C items and one B.
    for (double grade : {0.1, 0.3, 0.5, 0.8, 0.95}) script.insert(script.end(), {grade, 0.0, 0.0, 0.0});
    random->script(script);
    const json reply = act("buy_eqp", {{"buy_type", "eqp_j5"}, {"duzi_code", "D0001"}});
    ASSERT_EQ(code(reply), "TRUE");
    std::vector<std::string> codes;
    for (const json& entry : reply["result"]["item_list"]) codes.push_back(entry["code"]);
    // The crystal draw's grades {0, 25, 45, 22, 8}: C to 0.25, B to 0.7, A to 0.92, then S.
    EXPECT_EQ(codes, (std::vector<std::string>{"HC11", "HB11", "HB11", "HA11", "HS11"}));
}

TEST_F(PurchaseActionsTest, AnSGradeNoticeMakesTheSChanceHalfAsLargeAgain) {
    // 0.975 of the energy grades lies in A (90 to 98 of 100) and, with S weighing 3, in S
    // (98 to 101 of 101). The gold draw's S weighs 0, and half as much again is still 0.
    struct Case {
        bool notice;
        const char* type;
        double grade;
        char expected;
    };
    // With the notice the weights add up to 101, so 0.975 lands at 98.475, in S, while 0.965 lands
    // at 97.465, still in A. The two rows lie on either side of the limit at 98.
    const std::vector<Case> cases = {
        {false, "eqp_e", 0.975, 'A'},
        {true, "eqp_e", 0.975, 'S'},
        {true, "eqp_e", 0.965, 'A'},
        {true, "eqp_g", 0.9999, 'A'},
    };
    setAccount("slot_eqp", 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.notice ? " during the notice" : " without a notice"));
        // Each notice ends an hour after its case starts, and the clock moves on two hours after
        // every case, so notices from different cases are not in force together.
        if (c.notice) {
            NoticeRow row;
            row.type = "grade_s_up";
            row.sdate = now - 10;
            row.edate = now + 3600;
            NoticeStore(game->database()).insert(row);
        }
        setBalances(10000, 10000, 0);
        random->script({c.grade, 0.0, 0.0, 0.0});
        const json reply = act("buy_eqp", {{"buy_type", c.type}, {"duzi_code", "D0001"}});
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(reply["result"]["item_list"][0]["code"].get<std::string>()[1], c.expected);
        now += 2 * 3600;  // past the notice
    }
}

TEST_F(PurchaseActionsTest, EachEnhancementResultScalesTheMaterialsExperience) {
    // Materials of 65 experience; the results {80, 15, 5} give x1, x1.5 and x2.
    struct Case {
        double fraction;
        const char* mode;
        std::int64_t gained;
    };
    // 0.85 falls between 80 and 95 and gives GOOD, and 0.97 lies beyond 95 and gives GREAT. 65
    // times 1.5 is 97.5, of which the fraction is dropped, so 97 is gained.
    const std::vector<Case> cases = {
        {0.0, "NORMAL", 65}, {0.79, "NORMAL", 65}, {0.85, "GOOD", 97}, {0.97, "GREAT", 130}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setBalances(1000, 0, 0);
        // The target starts with 10 experience, so the last check can tell adding the gain from
        // replacing the old value.
        const std::int64_t target = item("HC11", 10);
        const std::int64_t a = item("HD11");
        // HD11 counts for 10 and HC12 for 40, plus 15 for being at level 2, which makes the 65.
        const std::int64_t b = item("HC12", 70);
        random->script({c.fraction});
        const json reply =
            act("upg_eqp", {{"upg_idx", target}, {"upg_price", 0}, {"upg_exp", 0}, {"mat_idx_list", {a, b}}});
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(random->scriptedLeft(), 0u);
        EXPECT_EQ(reply["result"]["succ_mode"], c.mode);
        EXPECT_EQ(reply["result"]["upg_exp"], c.gained);
        EXPECT_EQ(ShopStore(game->database()).armour(id(), target)->exp, 10 + c.gained);
    }
}

TEST_F(PurchaseActionsTest, EachChestKindAndItsAmountIsTheOneTheScriptPicks) {
    struct Case {
        const char* box;
        // Kind, then amount (1 is the top of its range; a range of one value takes none).
        std::vector<double> script;
        const char* key;
        std::int64_t amount;
    };
    // In chest A, 0.87 is 87 of 100, past 50 for gold and 85 for energy and below 90, so it gives
    // crystals, and 0.5 then picks 8 from their range. Chest B has other limits: 0.75 lies between
    // 70 and 80 and gives crystals there too. Scripts with one value belong to coupon kinds that
    // come in a single amount.
    const std::vector<Case> cases = {
        // Chest A: {50, 35, 5, 5, 5}.
        {"A", {0.25, 0.0}, "up_gold", 500},
        {"A", {0.70, 1.0}, "up_energy", 500},
        {"A", {0.87, 0.5}, "up_jewel", 8},
        {"A", {0.92}, "up_ge", 1},
        {"A", {0.97}, "up_ee", 1},
        // Chest B: {40, 30, 10, 10, 10}.
        {"B", {0.20, 1.0}, "up_gold", 8000},
        {"B", {0.50, 0.0}, "up_energy", 500},
        {"B", {0.75, 0.5}, "up_jewel", 20},
        {"B", {0.85, 1.0}, "up_ge", 2},
        {"B", {0.95}, "up_ee", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.key);
        now += 24 * 3600;  // both chests are ready again
        setBalances(0, 0, 0);
        // draw_ge and draw_ee report the coupons held, not those just won, so they match the
        // amount only when the count starts at 0.
        setAccount("free_ge", 0);
        setAccount("free_ee", 0);
        random->script(c.script);
        const json reply = act("open_box", {{"box_type", c.box}});
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(random->scriptedLeft(), 0u);
        const json& r = reply["result"];
        // All five keys are in each reply, and the kinds that were not picked must read 0 rather
        // than be absent.
        for (const char* key : {"up_gold", "up_energy", "up_jewel", "up_ge", "up_ee"})
            EXPECT_EQ(r[key], std::string(key) == c.key ? c.amount : 0) << key;
        const std::string kind = c.key;
        expectBalances(reply, kind == "up_gold" ? c.amount : 0, kind == "up_energy" ? c.amount : 0,
                       kind == "up_jewel" ? c.amount : 0);
        EXPECT_EQ(r["draw_ge"], kind == "up_ge" ? c.amount : 0);
        EXPECT_EQ(r["draw_ee"], kind == "up_ee" ? c.amount : 0);
    }
}

TEST_F(PurchaseActionsTest, TheLuckyChestGivesTheAmountTheScriptPicks) {
    // Weights {40, 30, 20, 8, 2} over 2000, 5000, 10000, 30000 and 100000 gold.
    const std::vector<std::pair<double, std::int64_t>> cases = {
        {0.0, 2000}, {0.39, 2000}, {0.5, 5000}, {0.8, 10000}, {0.95, 30000}, {0.99, 100000},
    };
    // 0.8 lies between 70 and 90 and gives 10000, 0.95 lies between 90 and 98 and gives 30000, and
    // 0.99 gives 100000.
    for (const auto& [fraction, gold] : cases) {
        SCOPED_TRACE(gold);
        // The 7 gold held before must survive the win, and 25 crystals less the price of 20 leave
        // 5.
        setBalances(7, 0, 25);
        random->script({fraction});
        const json reply = act("charge_gold", {{"charge_type", "gold0"}});
        ASSERT_EQ(code(reply), "TRUE");
        EXPECT_EQ(reply["result"]["charge_amount"], gold);
        expectBalances(reply, 7 + gold, 0, 5);
    }
}

TEST_F(PurchaseActionsTest, SellingPaysTheGradeAndLevelPriceAndDeletesTheItem) {
    setBalances(0, 0, 0);
    const std::int64_t levelOneB = item("HB11");
    const std::int64_t levelThreeA = item("LA31", 1880);
    // The offered price of 99999 has no effect: a B item at level 1 pays 400.
    json reply = act("sell_eqp", {{"sell_idx", levelOneB}, {"sell_price", 99999}});
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["sell_idx"], levelOneB);
    expectBalances(reply, 400, 0, 0);
    EXPECT_FALSE(holds(levelOneB));
    reply = act("sell_eqp", {{"sell_idx", levelThreeA}, {"sell_price", 0}});
    // Grade A pays 1200 plus 60 for each of the two levels above the first, so 1320 is added to
    // the 400 from the first sale.
    expectBalances(reply, 400 + 1200 + 60 * 2, 0, 0);

    reply = act("sell_eqp", {{"sell_idx", levelOneB}, {"sell_price", 0}});
    EXPECT_EQ(code(reply), "E9009") << "sold already";
    const std::string other = newAccount("Other", "ad-0002");
    const std::int64_t theirs =
        ArmourStore(game->database()).insert(std::stoll(other), ArmourRow{0, "D0001", "HS11"});
    // Another account's item is answered like one that does not exist, and the next check makes
    // sure that its owner still has it.
    EXPECT_EQ(code(act("sell_eqp", {{"sell_idx", theirs}, {"sell_price", 0}})), "E9009");
    EXPECT_TRUE(ShopStore(game->database()).armour(std::stoll(other), theirs));
}

TEST_F(PurchaseActionsTest, EnhancementChargesTheServersPriceAndScalesTheExperienceByItsResult) {
    std::set<std::string> results;
    // The result is not scripted here, so each round works out the expected gain from the
    // succ_mode in the reply.
    for (int round = 0; round < 12; ++round) {
        setBalances(1000, 0, 0);
        const std::int64_t target = item("HC11");
        const std::int64_t a = item("HD11");
        const std::int64_t b = item("HC12", 70);  // level 2
        // The request names a price of 1 and a gain of 99999, and neither may show up in the
        // outcome.
        const json reply = act(
            "upg_eqp", {{"upg_idx", target}, {"upg_price", 1}, {"upg_exp", 99999}, {"mat_idx_list", {a, b}}});
        ASSERT_EQ(code(reply), "TRUE");
        const json& r = reply["result"];
        // The materials cost 20 and 80 gold, so 900 of the 1000 are left.
        expectBalances(reply, 1000 - 20 - 80, 0, 0);
        const std::int64_t base = 10 + 40 + 15;
        const std::string mode = r["succ_mode"];
        const std::map<std::string, double> factor = {{"NORMAL", 1.0}, {"GOOD", 1.5}, {"GREAT", 2.0}};
        ASSERT_TRUE(factor.count(mode)) << mode;
        // The cast drops the fraction as the server does: 65 times 1.5 must come out as 97.
        EXPECT_EQ(r["upg_exp"], static_cast<std::int64_t>(base * factor.at(mode)));
        EXPECT_EQ(r["mat_idx_list"], json({a, b}));
        EXPECT_FALSE(holds(a));
        EXPECT_FALSE(holds(b));
        // The target had no experience before, so its stored value equals the gain. Both materials
        // must be gone by now, since they are used up by the upgrade.
        EXPECT_EQ(ShopStore(game->database()).armour(id(), target)->exp, r["upg_exp"]);
        EXPECT_EQ(r["maxUpg"], accountInfo()["maxUpg"]);
        results.insert(mode);
    }
    EXPECT_GT(results.size(), 1u);
}

TEST_F(PurchaseActionsTest, EnhancementRefusalsKeepEveryItem) {
    setBalances(10, 0, 0);
    const std::int64_t target = item("HC11");
    const std::int64_t head = item("HS11");
    const std::int64_t body = item("BD11");
    const std::int64_t otherDinobot = item("HD11", 0, "D0002");
    // Each list breaks one rule: an S head that costs more than the gold held, a different part,
    // the target itself, an item of another dinobot, an idx the account does not hold, and no
    // material at all.
    const std::vector<json> lists = {{head}, {body}, {target}, {otherDinobot}, {999999}, json::array()};
    for (const json& list : lists) {
        SCOPED_TRACE(list.dump());
        // Plenty of gold keeps a shortage from being the reason for the refusals, apart from the
        // one list below that is meant to be too dear.
        setBalances(100000, 0, 0);
        // The braces make an array of one element, so only the first list matches.
        if (list == json{head}) setBalances(10, 0, 0);  // 2800 gold needed
        const json reply =
            act("upg_eqp", {{"upg_idx", target}, {"upg_price", 0}, {"upg_exp", 0}, {"mat_idx_list", list}});
        EXPECT_NE(code(reply), "TRUE");
        // For the empty list the test asks only for a refusal and leaves the code open.
        if (!list.empty()) {
            EXPECT_EQ(code(reply), "E2001");
        }
    }
    // A successful upgrade deletes its materials, so this shows that no refusal deleted anything
    // on its way out.
    for (std::int64_t idx : {target, head, body, otherDinobot}) EXPECT_TRUE(holds(idx));
    EXPECT_EQ(
        code(act("upg_eqp",
                 {{"upg_idx", target}, {"upg_price", 0}, {"upg_exp", 0}, {"mat_idx_list", {body, body}}})),
        "E2001");
}

TEST_F(PurchaseActionsTest, SlotExpansionsAddFiveForTheirCrystalsUpToTheLimit) {
    // 250 crystals pay for two expansions at 100 each. The third finds 50 left and is refused
    // without a charge.
    setBalances(0, 0, 250);
    json reply = act("ex_slot", {{"slot_type", "eqp"}});
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["slot_type"], "eqp");
    expectBalances(reply, 0, 0, 150);
    // The account starts with 20 slots, and one expansion adds 5.
    EXPECT_EQ(accountInfo()["slot_eqp"], 25);
    act("ex_slot", {{"slot_type", "eqp"}});
    reply = act("ex_slot", {{"slot_type", "eqp"}});
    EXPECT_EQ(code(reply), "E1001");
    expectBalances(reply, 0, 0, 50);
    // 100 slots is the limit. The 1000 crystals make sure that the refusal is not about the price.
    setAccount("slot_eqp", 100);
    setBalances(0, 0, 1000);
    EXPECT_EQ(code(act("ex_slot", {{"slot_type", "eqp"}})), "E9008");
    EXPECT_EQ(code(act("ex_slot", {{"slot_type", "item"}})), "E9003");
}

TEST_F(PurchaseActionsTest, ChestsKeepTheirCoolDownsAndOneSecondOpening) {
    setBalances(0, 0, 0);
    setAccount("free_ge", 0);
    setAccount("free_ee", 0);
    struct Step {
        std::int64_t at;
        const char* flag;
        const char* box;
        const char* code;
    };
    const std::int64_t t = START_TIME;
    // Chest A opens again 6 hours after its last regular opening and chest B after 24. A second
    // opening needs a regular one before it and works once, so B is refused at 120 seconds, before
    // its first opening. B never uses its second opening, and once its 24 hours are over that is
    // refused as well, while the regular opening works.
    const std::vector<Step> steps = {
        {t, "open_box", "A", "TRUE"},
        {t + 60, "open_box", "A", "E9010"},
        {t + 60, "open_box_re", "A", "TRUE"},
        {t + 120, "open_box_re", "A", "E9010"},
        {t + 120, "open_box_re", "B", "E9010"},
        {t + 120, "open_box", "B", "TRUE"},
        {t + 6 * 3600, "open_box", "A", "TRUE"},
        {t + 6 * 3600, "open_box", "B", "E9010"},
        {t + 6 * 3600 + 10, "open_box_re", "A", "TRUE"},
        {t + 24 * 3600 + 120, "open_box_re", "B", "E9010"},
        {t + 24 * 3600 + 120, "open_box", "B", "TRUE"},
    };
    // Running totals of everything won. The outcomes are not scripted, so they are built up from
    // the replies, and a refused step must report them unchanged.
    std::int64_t gold = 0, energy = 0, jewel = 0, ge = 0, ee = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.flag) + " " + s.box + " at +" + std::to_string(s.at - t));
        // The steps hold absolute times and have to stay in ascending order, or the clock would
        // run backwards between requests.
        now = s.at;
        const json reply = act(s.flag, {{"box_type", s.box}});
        ASSERT_EQ(code(reply), s.code);
        const json& r = reply["result"];
        EXPECT_EQ(r["box_type"], s.box);
        if (std::string(s.code) != "TRUE") {
            expectBalances(reply, gold, energy, jewel);
            continue;
        }
        int kinds = 0;
        // Each comparison adds 1 when that kind was won, so the sum counts the kinds in this
        // opening.
        for (const char* key : {"up_gold", "up_energy", "up_jewel", "up_ge", "up_ee"}) kinds += r[key] > 0;
        EXPECT_EQ(kinds, 1) << "one kind per opening";
        gold += r["up_gold"].get<std::int64_t>();
        energy += r["up_energy"].get<std::int64_t>();
        jewel += r["up_jewel"].get<std::int64_t>();
        ge += r["up_ge"].get<std::int64_t>();
        ee += r["up_ee"].get<std::int64_t>();
        expectBalances(reply, gold, energy, jewel);
        EXPECT_EQ(r["draw_ge"], ge);
        EXPECT_EQ(r["draw_ee"], ee);
    }
    const json user = accountInfo();
    // Chest A was opened a second time 10 seconds after this moment, so a second opening does not
    // move the stored time or prolong the wait.
    EXPECT_EQ(user["boxA"], t + 6 * 3600);
    EXPECT_EQ(user["boxB"], t + 24 * 3600 + 120);
}

TEST_F(PurchaseActionsTest, LabUpgradesChargeTheTableAtTheStoredLevel) {
    struct Case {
        const char* flag;
        int slot;
        std::int64_t level;
        const char* pay;
        std::int64_t gold, energy, jewel;  // before
        const char* code;
        std::int64_t goldAfter, energyAfter, jewelAfter;
    };
    // d_lv is the level the client believes in and must equal the stored one, so the rows depend
    // on their order: the first raises the level to 1, and the same request then gets E2001.
    // Paying in crystals costs one for every 40 energy, so 1200 makes 30 and 1800 makes 45. A
    // shortage is E2002 for gold, E2003 for crystals and E2004 for energy.
    const std::vector<Case> cases = {
        {"upg_duzi", 0, 0, "g", 500, 0, 0, "TRUE", 100, 0, 0},
        {"upg_duzi", 0, 0, "g", 500, 0, 0, "E2001", 500, 0, 0},  // stored level is 1 now
        {"upg_duzi", 1, 0, "g", 399, 0, 0, "E2002", 399, 0, 0},
        {"upg_skill", 0, 0, "e", 0, 600, 0, "TRUE", 0, 0, 0},
        {"upg_skill", 0, 1, "j", 0, 0, 30, "TRUE", 0, 0, 0},    // 1200 energy is 30 crystals
        {"upg_skill", 0, 2, "j", 0, 0, 44, "E2003", 0, 0, 44},  // 1800 energy is 45
        {"upg_skill", 1, 0, "e", 0, 1999, 0, "E2004", 0, 1999, 0},
        {"upg_power", 1, 0, "e", 0, 2000, 0, "TRUE", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flag) + " " + std::to_string(c.slot) + " " + c.code);
        setBalances(c.gold, c.energy, c.jewel);
        // The price of 1 is sent with every request and has no effect on the charge.
        const json reply =
            act(c.flag,
                {{"d_idx", c.slot}, {"d_lv", c.level}, {"p_type", c.pay}, {"price", 1}, {"dcode", "D0001"}});
        ASSERT_EQ(code(reply), c.code);
        expectBalances(reply, c.goldAfter, c.energyAfter, c.jewelAfter);
        if (std::string(c.code) == "TRUE") {
            EXPECT_EQ(reply["result"]["d_lv"], c.level + 1);
        }
    }
    // Only the successful rows may count: the skill in slot 0 rose twice and was refused at the
    // third attempt, so it stands at 2.
    const json r = info();
    EXPECT_EQ(r["duzi_list"][0]["a_lv"], 1);
    EXPECT_EQ(r["user_info"]["skil_lv_0"], 2);
    EXPECT_EQ(r["user_info"]["dpow_lv_1"], 1);
}

TEST_F(PurchaseActionsTest, LabUpgradesStopAtTheTopLevel) {
    // A million energy rules out a shortage as the reason for the refusals.
    setBalances(0, 1000000, 0);
    setAccount("dpow_lv_0", 4);
    // The requests below send the levels stored here, 4 and 49, so their E2001 comes from the top
    // level and not from a mismatch.
    setDinobot("D0001", "d_lv", 49);
    EXPECT_EQ(code(act("upg_power",
                       {{"d_idx", 0}, {"d_lv", 4}, {"p_type", "e"}, {"price", 0}, {"dcode", "D0001"}})),
              "E2001");
    EXPECT_EQ(code(act("upg_duzi",
                       {{"d_idx", 1}, {"d_lv", 49}, {"p_type", "e"}, {"price", 0}, {"dcode", "D0001"}})),
              "E2001");
    // Index 4 names no upgrade of a dinobot, so it is refused as a bad request and not as a level
    // at its limit.
    EXPECT_EQ(
        code(act("upg_duzi", {{"d_idx", 4}, {"d_lv", 0}, {"p_type", "e"}, {"price", 0}, {"dcode", "D0001"}})),
        "E9003");
}

TEST_F(PurchaseActionsTest, AnUnknownAccountIsRefusedByEveryAction) {
    // The requests carry nothing but flag and custno, so the unknown account has to be reported
    // ahead of any complaint about missing fields.
    for (const char* flag : {"charge_gold", "buy_duzi", "buy_eqp", "sell_eqp", "upg_eqp", "ex_slot",
                             "open_box", "open_box_re", "upg_duzi", "upg_skill", "upg_power"})
        EXPECT_EQ(code(action({{"flag", flag}, {"custno", "999999"}})), "E6001") << flag;
}

}  // namespace
}  // namespace server::testing
