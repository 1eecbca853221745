/*
 * Checks the battle, ranking, character choice and account reset requests: which fields each one
 * sends, and what a reply changes in the player's data and on screen. A test calls a sender on the
 * connection manager, feeds a code and a result back through the fake transport, then reads
 * balances, the message box, the busy mark and the battle listener's counters. The same sender is
 * often answered with success, refusal and broken data, so that the differences between them stand
 * out. Most state lives in single-instance managers, which the fixture fills before each test and
 * resets after it.
 */
#include "game/net/ConnectTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "net/BattleListener.hpp"
#include "platform/text/TextField.hpp"
#include "ui/PopRank.hpp"

namespace {

// What the battle replies tell the screens that listen: a start, a save.
struct BattleReplies : BattleListener {
    int starts = 0;
    int saves = 0;
    void afterSearchStartBattle() override { ++starts; }
    void afterSaveBattle() override { ++saves; }
};

// Fixture with known balances, a chosen partner, a fixed server time and a listener that counts
// battle starts and saves.
class ConnectBattleTest : public ConnectTestEnv {
  protected:
    // The three balances differ from each other and from those in the replies, so an expected
    // value shows which side it came from.
    void SetUp() override {
        ConnectTestEnv::SetUp();
        net().addListener<BattleListener>(&mBattle);
        DataMgr& data = DataMgr::getInstance();
        data.setGold(100);
        data.setEnergy(200);
        data.setJewel(300);
        data.setSubDuzi(1);
        BuffMgr::getInstance().init();
        // The partner's rest is judged against this time. A stamp of 49'000 still counts as
        // resting, and a battle that starts now stamps 50'000.
        BoardMgr::getInstance().setSvrTime(50'000);
    }
    void TearDown() override {
        // The listener is a member of the fixture and was registered by address, so it is taken
        // off before the fixture goes and while the client still exists.
        net().removeListener<BattleListener>(&mBattle);
        BuffMgr::resetInstance();
        RankMgr::resetInstance();
        BoardMgr::resetInstance();
        ConnectTestEnv::TearDown();
    }

    // A complete team member for which the caller picks the code. Known codes are accepted, while
    // D0042 and D0099 serve as unknown ones.
    static nlohmann::json team(const std::string& dcode) {
        return {{"dcode", dcode}, {"lv", 4},   {"att", 130}, {"def", 41},  {"sta", 950}, {"spd", 100},
                {"ctd", 150},     {"ctp", 10}, {"eqpH", ""}, {"eqpB", ""}, {"eqpL", ""}, {"skill", 1}};
    }
    // An opponent the search accepts. Some numbers are sent as text, such as tier "2" and
    // user_jewel "290", so the reader has to take both forms. The negative cases start from copies
    // of this record and spoil one thing each.
    static nlohmann::json opponent() {
        return {{"tier", "2"},
                {"win", 7},
                {"nick", "Tops"},
                {"dev", {{"skillUp0", 3}, {"skillUp1", 99}, {"powerUp0", 1}, {"powerUp1", 0}}},
                {"duzi0", team("D0003")},
                {"duzi1", team("D0004")},
                {"user_jewel", "290"},
                {"sup_t", "1"}};
    }
    // A successful arena save in which just the rank varies. Energy is text here and has to arrive
    // as 260.
    static nlohmann::json arenaSaved(int rank) {
        return {{"gold", 700}, {"energy", "260"}, {"exp0", 90},  {"exp1", 80},
                {"tier", 1},   {"score", 20},     {"mmr", 1100}, {"win", 6},
                {"lose", 2},   {"rewardYN", "N"}, {"rank", rank}};
    }
    PopRank& popRank() { return *game().popRank(); }
    BattleReplies mBattle;
    // Puts a one-entry ranking list into the cache, so that a test can see whether a later reply
    // drops it or leaves it.
    static void cacheTier(int tier) {
        RankMgr::getInstance().setRankList(
            {{"rank_tier", tier},
             {"total_rank", nlohmann::json::array({{{"nick", "A"}, {"dcode", "D0001"}, {"custno", "PX"}}})},
             {"my_tier", -1}});
    }
};

// Each row pairs a sender with the exact field names expected in its request, in order. Rows are
// sent one after another, so the row number is also the request number used in the checks below.
TEST_F(ConnectBattleTest, EachSenderSendsItsFields) {
    // The two active buffs are what make buffC 10 in both the arena search and the stage purchase.
    BuffMgr::getInstance().setShopBuff(BuffMgr::SHOP_BUFF_ATT, BuffMgr::BUFF_ACTIVE);
    BuffMgr::getInstance().setShopBuff(BuffMgr::SHOP_BUFF_STA, BuffMgr::BUFF_ACTIVE);
    const struct {
        std::function<void()> send;
        std::vector<std::string> keys;
    } cases[] = {
        {[] { net().saveChar(3); }, {"flag", "custno", "char", "type"}},
        {[] { net().getRank(2); }, {"flag", "custno", "rank_tier", "my_tier", "my_score"}},
        {[this] { net().getRankDuziData("PABCDEFGHJKL", "D0002", &popRank()); },
         {"flag", "custno", "dcode", "my_custno"}},
        {[] { net().searchArenaData(); },
         {"flag", "custno", "bmmr", "smmr", "nick", "duzi0", "duzi1", "skillUp0", "skillUp1", "powerUp0",
          "powerUp1", "buffC", "sup_t"}},
        {[] { net().buyStageBuff(); }, {"flag", "custno", "buffC"}},
        {[] { net().saveStageBattle(); },
         {"flag", "custno", "gold", "energy", "dvip", "dcode", "exp", "stage"}},
        {[] { net().saveArenaBattle(); },
         {"flag", "custno", "dcode0", "dcode1", "gold", "energy", "exp", "diff", "winF"}},
        {[] { net().resetUser(); }, {"flag", "custno"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        cases[i].send();
        ASSERT_EQ(sentCount(), i + 1);
        EXPECT_EQ(keysOf(i), cases[i].keys) << flagOf(i);
        EXPECT_TRUE(busy()) << flagOf(i);
        // Any answer will do: it ends the request, so the next sender starts with nothing under
        // way.
        answer("E9999");
    }
    EXPECT_EQ(object(0)["char"], 3);
    EXPECT_EQ(object(0)["type"], 0);
    EXPECT_EQ(object(1)["rank_tier"], 2);
    // This request names two accounts: custno is the player being looked at, my_custno the one
    // asking.
    EXPECT_EQ(object(2)["custno"], "PABCDEFGHJKL") << "the ranked player's public id";
    EXPECT_EQ(object(2)["my_custno"], CUSTNO);
    EXPECT_EQ(object(3)["buffC"], 10) << "two chosen buffs";
    EXPECT_EQ(object(3)["sup_t"], 1) << "the partner is rested";
    EXPECT_EQ(object(3)["duzi0"]["dcode"], "D0001");
    EXPECT_EQ(object(3)["duzi1"]["dcode"], "D0002");
    EXPECT_EQ(object(4)["buffC"], 10);
    EXPECT_EQ(object(5)["dcode"], "D0001");
    EXPECT_EQ(object(5)["stage"].get<std::string>().size(), 16u);
    EXPECT_EQ(object(6)["dcode1"], "D0002");
    // The flag travels as the text "false", not as a JSON boolean.
    EXPECT_EQ(object(6)["winF"], "false");
}

TEST_F(ConnectBattleTest, TheSearchSaysSearchingAndARestingPartnerSendsZero) {
    // The stamp lies 1'000 before the fixture's server time, which is too recent for the partner
    // to be rested. The field is then 0, where an untouched partner gives 1.
    DuziMgr::getInstance().getMyDuziData(1)->setSup_t(49'000);
    net().searchArenaData();
    EXPECT_EQ(game().mkText()->text(), "Searching");
    EXPECT_EQ(object(0)["sup_t"], 0);
}

TEST_F(ConnectBattleTest, AFoundOpponentStartsTheBattleAndThePartnersRest) {
    // The two-on-two mode is set first because the reply fills two opponents, numbers 0 and 1.
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    net().searchArenaData();
    answer("TRUE", opponent());
    EXPECT_FALSE(busy());
    EXPECT_EQ(shown(), "");
    const ArenaMgr& arena = ArenaMgr::getInstance();
    EXPECT_EQ(arena.enNick(), "Tops");
    EXPECT_EQ(arena.enTier(), 2);
    EXPECT_EQ(arena.enWin(), 7);
    EXPECT_EQ(DuziMgr::getInstance().getEnDuziData(0)->duziCode(), "D0003");
    EXPECT_EQ(DuziMgr::getInstance().getEnDuziData(1)->duziCode(), "D0004");
    EXPECT_EQ(mBattle.starts, 1);
    // The reply carries the new balance as the text "290".
    EXPECT_EQ(DataMgr::getInstance().getJewel(), 290);
    // The partner's rest is stamped with the current server time, which is what makes a following
    // search send 0.
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziData(1)->sup_t(), 50'000);
}

// A search may fail by its code or by an opponent that cannot be used. In both cases no battle
// starts and the partner is not put to rest.
TEST_F(ConnectBattleTest, SearchRefusalsAndUnusableOpponents) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
    // Four copies of a good opponent, each with one defect: an unknown code, text in place of a
    // team member, a level far out of range, and a missing member.
    nlohmann::json unknownCode = opponent();
    unknownCode["duzi0"]["dcode"] = "D0042";
    nlohmann::json noTeam = opponent();
    noTeam["duzi1"] = "broken";
    nlohmann::json badLevel = opponent();
    badLevel["duzi0"]["lv"] = 9000;
    nlohmann::json missing = opponent();
    missing.erase("duzi0");
    // The last column shows when the balance is taken over. E1001 applies the reply's 4 although
    // it refuses. The broken opponents also carry "290", yet the balance stays 300, so a TRUE
    // reply must prove usable before its balance counts.
    const struct {
        const char* code;
        nlohmann::json result;
        const char* message;
        int jewel;
    } cases[] = {
        {"E1001", {{"user_jewel", 4}}, "not_enough_jewel", 4},
        {"E1002", opponent(), "search_fail", 300},
        {"TRUE", unknownCode, "search_fail", 300},
        {"TRUE", noTeam, "search_fail", 300},
        {"TRUE", badLevel, "search_fail", 300},
        {"TRUE", missing, "search_fail", 300},
    };
    for (const auto& c : cases) {
        // Set again in each pass, since the E1001 case leaves 4 behind.
        DataMgr::getInstance().setJewel(300);
        net().searchArenaData();
        answer(c.code, c.result);
        EXPECT_FALSE(busy()) << c.code;
        EXPECT_EQ(shown(), c.message) << c.code << " " << c.result.dump();
        EXPECT_EQ(DataMgr::getInstance().getJewel(), c.jewel) << c.code;
        // Closes the box so that the next pass cannot read this pass's message.
        box().destroy();
    }
    EXPECT_EQ(mBattle.starts, 0);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziData(1)->sup_t(), 0);
}

// The new balance is applied for TRUE and for E1001, where the player has too few jewels, but not
// for E2002. Each reply holds 285, so the 300 in the last row is the old value kept.
TEST_F(ConnectBattleTest, StageBuffPurchaseByCode) {
    const struct {
        const char* code;
        const char* message;
        int starts;
        int jewel;
    } cases[] = {
        {"TRUE", "", 1, 285},
        {"E1001", "not_enough_jewel", 0, 285},
        {"E2002", "network_err_continue", 0, 300},
    };
    for (const auto& c : cases) {
        DataMgr::getInstance().setJewel(300);
        // The listener's counter runs on through the loop, so each pass compares with its value
        // beforehand.
        const int before = mBattle.starts;
        net().buyStageBuff();
        answer(c.code, {{"user_jewel", 285}});
        EXPECT_FALSE(busy()) << c.code;
        EXPECT_EQ(shown(), c.message) << c.code;
        EXPECT_EQ(mBattle.starts - before, c.starts) << c.code;
        EXPECT_EQ(DataMgr::getInstance().getJewel(), c.jewel) << c.code;
        box().destroy();
    }
}

// A good reply opens the result panel through the listener and replaces the totals, with gold read
// from text.
TEST_F(ConnectBattleTest, StageSaveWritesTotalsAfterThePanelOpens) {
    net().saveStageBattle();
    answer("TRUE", {{"gold", "900"}, {"energy", 210}, {"exp", 450}});
    EXPECT_EQ(mBattle.saves, 1);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 900);
    EXPECT_EQ(DataMgr::getInstance().getEnergy(), 210);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziData()->duziExp(), 450);
    EXPECT_FALSE(busy());

    net().saveStageBattle();
    // The refusal carries balances as well. Gold staying at 900 and not 1 shows that they are
    // ignored.
    answer("E9101", {{"gold", 1}, {"energy", 1}});
    EXPECT_EQ(shown(), "network_err_intro");
    EXPECT_EQ(mBattle.saves, 1) << "the result panel stays shut";
    EXPECT_EQ(DataMgr::getInstance().getGold(), 900);
}

TEST_F(ConnectBattleTest, ArenaSaveStoresTheTierRecordAndResetsTheCachedRankingOnlyAtFiftyOrBetter) {
    // The two ranks stand on either side of the limit. At 50 the cached list for the tier is
    // dropped, since the player may now belong in it; at 51 it stays.
    for (const int rank : {50, 51}) {
        // The list is cached under tier 1, the tier that the reply reports, and is filled anew
        // because the first pass drops it.
        cacheTier(1);
        net().saveArenaBattle();
        answer("TRUE", arenaSaved(rank));
        // The quest checks that follow may send their own updates.
        while (!fake().pendingIds().empty()) answer("TRUE");
        EXPECT_EQ(RankMgr::getInstance().myRank(), rank);
        EXPECT_EQ(RankMgr::getInstance().getRankList(1).has_value(), rank > 50) << rank;
    }
    const DataMgr& data = DataMgr::getInstance();
    EXPECT_EQ(data.tier(), 1);
    EXPECT_EQ(data.tierscore(), 20);
    EXPECT_EQ(data.mmr(), 1100);
    EXPECT_EQ(data.win(), 6);
    EXPECT_EQ(data.lose(), 2);
    EXPECT_TRUE(data.arenaFlag());
    EXPECT_EQ(data.getGold(), 700);
    EXPECT_EQ(data.getEnergy(), 260);
    EXPECT_EQ(DuziMgr::getInstance().getMyDuziData()->duziExp(), 90);
    EXPECT_EQ(DuziMgr::getInstance().getMySubDuziData()->duziExp(), 80);
    // One save was reported in each of the two passes.
    EXPECT_EQ(mBattle.saves, 2);
    EXPECT_FALSE(busy());

    net().saveArenaBattle();
    answer("E9101");
    EXPECT_EQ(shown(), "network_err_intro");
    EXPECT_EQ(mBattle.saves, 2);
}

// A lost reply leads to the continue message, while the E9101 refusal in the save tests leads to
// network_err_intro. Neither reports a save, and the gold keeps its starting 100.
TEST_F(ConnectBattleTest, ABattleSaveLostInTransportOpensTheContinueMessage) {
    net().saveArenaBattle();
    failTransport();
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_EQ(mBattle.saves, 0);
    EXPECT_EQ(DataMgr::getInstance().getGold(), 100);
}

// The reply's values arrive as text. A good answer stores the choice and notifies the selection
// screen once; a refusal leaves the earlier choice of 2 in place.
TEST_F(ConnectBattleTest, MainDinobotChoiceAndItsRefusal) {
    net().saveChar(2);
    answer("TRUE", {{"type", "0"}, {"char", "2"}});
    EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 2);
    EXPECT_EQ(game().inSelect()->afterAniCount(), 1);

    net().saveChar(3);
    answer("E6001");
    EXPECT_EQ(shown(), "err_custno_exit");
    EXPECT_EQ(DataMgr::getInstance().getUserDuzi(), 2);
}

TEST_F(ConnectBattleTest, RankingListsAndRankedPairs) {
    net().getRank(2);
    answer("TRUE", {{"rank_tier", 2},
                    {"total_rank", nlohmann::json::array({{{"nick", "A"}, {"custno", "PAAAAAAAAAAA"}},
                                                          {{"nick", "B"}, {"custno", "PBBBBBBBBBBB"}}})},
                    {"my_tier", 2},
                    {"my_rank", 12}});
    ASSERT_TRUE(RankMgr::getInstance().getRankList(2).has_value());
    EXPECT_EQ(RankMgr::getInstance().getRankList(2)->size(), 2u);
    EXPECT_EQ(RankMgr::getInstance().myRank(), 12);

    net().getRankDuziData("PAAAAAAAAAAA", "D0001", &popRank());
    answer("TRUE", {{"duzi0", team("D0001")}, {"duzi1", team("D0002")}});
    EXPECT_EQ(popRank().rankDuzi1()["dcode"], "D0002");
    EXPECT_TRUE(busy()) << "the popup hides the busy mark once the pair is shown";
    // The popup takes some frames to show the pair, and the busy mark goes when it has. Thirteen
    // frames are enough for that.
    stage().frame(13);
    EXPECT_FALSE(busy());

    // An error code and a TRUE reply with an unknown team code end alike: no message, the busy
    // mark gone at once without any frames, and the earlier pair still held by the popup.
    for (const char* code : {"E9102", "TRUE"}) {
        net().getRankDuziData("PBBBBBBBBBBB", "D0001", &popRank());
        answer(code, {{"duzi0", team("D0099")}, {"duzi1", team("D0002")}});
        EXPECT_FALSE(busy()) << code;
        EXPECT_EQ(shown(), "") << code;
        EXPECT_EQ(popRank().rankDuzi0()["dcode"], "D0001") << "no other pair is shown";
    }
}

// Follows the path from the message box: OK on the second confirmation sends the reset, and a TRUE
// answer removes the stored account number.
TEST_F(ConnectBattleTest, TheSecondResetConfirmationResetsTheAccount) {
    box().init("confirm_reset2");
    settle();
    pressOk();
    ASSERT_EQ(sentCount(), 1u);
    EXPECT_EQ(flagOf(0), "reset_user");
    answer("TRUE");
    EXPECT_FALSE(SaveMgr::getInstance().getCustno().has_value());
    EXPECT_FALSE(busy());
}

}  // namespace
