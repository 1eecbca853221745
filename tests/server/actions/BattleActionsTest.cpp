/*
 * Plays arena and stage battles through the server's action requests and checks what they pay,
 * what they record and which of them are refused. An arena battle is a search followed by a save
 * for the same pair, with the clock moved on by the shortest battle time in between; a stage
 * battle is a save alone, spaced from the last one. Tests move the fixture's clock instead of
 * waiting, and write straight to the database where a state would take many battles to reach.
 * Results are read back through gameinfo and the weekly ranking, or from the record store.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "server/Database.hpp"
#include "server/ErrorCodes.hpp"
#include "server/arena/ArenaRules.hpp"
#include "server/store/RecordStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

/// A server with two accounts and the battle requests as the client builds them.
class BattleActionsTest : public ServerFixture {
  protected:
    // Starts a new server and creates both accounts. One test calls it again for each of its
    // cases, which works because the in-memory database goes away with the old server and the two
    // members take the new numbers.
    void SetUp() override {
        ServerFixture::SetUp();
        rexy = newAccount("Rexy", "ad-rexy");
        tops = newAccount("Tops", "ad-tops");
        ASSERT_FALSE(rexy.empty());
        ASSERT_FALSE(tops.empty());
    }

    // One dinobot's battle values as a search sends them. A test gives att an unusual number to
    // recognise the same team when it comes back as an opponent.
    static json team(const std::string& dcode, int att = 120) {
        return {{"dcode", dcode}, {"lv", 3},   {"att", att}, {"def", 40},      {"sta", 900}, {"spd", 100},
                {"ctd", 150.5},   {"ctp", 10}, {"eqpH", ""}, {"eqpB", "BD01"}, {"eqpL", ""}, {"skill", 2}};
    }
    // buffC is the number of crystals the client says its buffs cost, and supT goes out as sup_t.
    // The same rating is sent as bmmr and smmr. The nick is a decoy: an opponent found later
    // carries the nickname of its account.
    json search(const std::string& custno, std::int64_t bmmr, const json& duzi0, const json& duzi1,
                int buffC = 0, int supT = 1) {
        return action({{"flag", "search_arena"},
                       {"custno", custno},
                       {"bmmr", bmmr},
                       {"smmr", bmmr},
                       {"nick", "ignored"},
                       {"duzi0", duzi0},
                       {"duzi1", duzi1},
                       {"skillUp0", 1},
                       {"skillUp1", 2},
                       {"powerUp0", 3},
                       {"powerUp1", 4},
                       {"buffC", buffC},
                       {"sup_t", supT}});
    }
    // winF goes out as the text "true" or "false", not as a JSON boolean. The default rewards are
    // accepted for a win; a loss may claim a tenth of them, 10, 2 and 3.
    json saveArena(const std::string& custno, bool won, int gold = 100, int energy = 20, int exp = 30) {
        return action({{"flag", "save_arena_battle"},
                       {"custno", custno},
                       {"dcode0", "D0001"},
                       {"dcode1", "D0002"},
                       {"gold", gold},
                       {"energy", energy},
                       {"exp", exp},
                       {"diff", 0},
                       {"winF", won ? "true" : "false"}});
    }
    /// An arena battle as the client plays it: the search, the battle's time, the save.
    json fightArena(const std::string& custno, bool won, int gold = 100, int energy = 20, int exp = 30) {
        // The search has to name the pair that saveArena sends, D0001 and D0002, or the save is
        // refused as never fought. The clock then moves by exactly the shortest time that lets the
        // save through.
        EXPECT_EQ(code(search(custno, 5000, team("D0001"), team("D0002"))), "TRUE");
        now += ArenaRules::SHORTEST_ARENA_BATTLE;
        return saveArena(custno, won, gold, energy, exp);
    }
    // The request has no field for the outcome. dvip is the total after the battle, so a win shows
    // as one point more than the server has stored, and a save without that point counts as lost.
    json saveStage(const std::string& custno, int gold, int dvip, const std::string& stage,
                   const std::string& dcode = "D0001", int energy = 10, int exp = 30) {
        return action({{"flag", "save_stage_battle"},
                       {"custno", custno},
                       {"gold", gold},
                       {"energy", energy},
                       {"dvip", dvip},
                       {"dcode", dcode},
                       {"exp", exp},
                       {"stage", stage}});
    }
    /// A stage battle fought to its end and saved: a win earns one VIP point.
    json fightStage(const std::string& custno, bool won, const std::string& stage, int gold = 300) {
        // Moves past the wait since the previous save before reading the stored VIP points, from
        // which the new total is made.
        now += ArenaRules::SHORTEST_BATTLE;
        const std::int64_t dvip = info(custno)["user_info"]["dvip"];
        return won ? saveStage(custno, gold, static_cast<int>(dvip) + 1, stage)
                   : saveStage(custno, gold, static_cast<int>(dvip), stage, "D0001", 1, 3);
    }
    // Writes one column behind the server's back, to reach a state without playing up to it. The
    // column name is joined into the statement because SQL parameters can stand for values but not
    // for identifiers; the other three values are bound.
    void setDinobot(const std::string& custno, const std::string& dcode, const char* column,
                    const std::string& value) {
        game->database()
            .prepare(std::string("UPDATE dinobots SET ") + column + " = ?1 WHERE custno = ?2 AND dcode = ?3")
            .bind(1, value)
            .bind(2, std::stoll(custno))
            .bind(3, dcode)
            .run();
    }
    json rank(const std::string& custno, int tier) {
        return action(
            {{"flag", "get_rank"}, {"custno", custno}, {"rank_tier", tier}, {"my_tier", 0}, {"my_score", 0}});
    }
    // Sets the crystals directly, so that a test knows the balance its charges start from.
    void setJewel(const std::string& custno, int jewel) {
        game->database()
            .prepare("UPDATE accounts SET jewel = ?1 WHERE custno = ?2")
            .bind(1, jewel)
            .bind(2, std::stoll(custno))
            .run();
    }
    // Gives just the result part of gameinfo: the account's fields, its dinobots and its tier
    // records.
    json info(const std::string& custno) { return gameInfo(custno)["result"]; }
    static std::string none16() { return std::string(16, '0'); }

    std::string rexy;
    std::string tops;
};

TEST_F(BattleActionsTest, AnEmptyServerGivesASyntheticOpponentOfTheSearchersStrength) {
    // 12 crystals less the 10 charged for two buffs leave 2.
    setJewel(rexy, 12);
    const json reply = search(rexy, 5000, team("D0001"), team("D0002"), 10);
    ASSERT_EQ(code(reply), "TRUE") << reply.dump();
    const json& r = reply["result"];
    EXPECT_EQ(r["user_jewel"], 2) << "two buffs at the server's price";
    // The request sent sup_t as a number; the reply gives it back as text.
    EXPECT_EQ(r["sup_t"], "1");
    EXPECT_EQ(r["dev"], (json{{"skillUp0", 1}, {"skillUp1", 2}, {"powerUp0", 3}, {"powerUp1", 4}}));
    EXPECT_NE(r["duzi0"]["dcode"], r["duzi1"]["dcode"]);
    const auto att = r["duzi0"]["att"].get<int>();
    // The synthetic opponent's attack lies between 90 and 105 percent of the searcher's 120, which
    // is 108 to 126.
    EXPECT_GE(att, 120 * 90 / 100);
    EXPECT_LE(att, 120 * 105 / 100);
    // The partner rests from now on.
    EXPECT_EQ(info(rexy)["duzi_list"][1]["sup_t"], START_TIME);
}

TEST_F(BattleActionsTest, TheOpponentIsTheNearestStoredTeamOfAnotherAccount) {
    // The search alone stores the team for others to meet; Tops never saves a battle here. The
    // attack of 777 marks the team, and a rating of 5200 is near enough to the 5000 searched for.
    ASSERT_EQ(code(search(tops, 5200, team("D0003", 777), team("D0004"))), "TRUE");
    now += 10;
    const json reply = search(rexy, 5000, team("D0001"), team("D0002"));
    ASSERT_EQ(code(reply), "TRUE");
    EXPECT_EQ(reply["result"]["nick"], "Tops");
    EXPECT_EQ(reply["result"]["duzi0"]["att"], 777);
    EXPECT_EQ(reply["result"]["duzi1"]["dcode"], "D0004");
    // Far away, the stored team is not near: a synthetic one instead.
    const json far = search(rexy, 500000, team("D0001"), team("D0002"));
    EXPECT_NE(far["result"]["nick"], "Tops");
}

TEST_F(BattleActionsTest, SearchRefusalsCarryTheCrystals) {
    // Four crystals are one short of the charge of 5 that follows.
    setJewel(rexy, 4);
    const json poor = search(rexy, 5000, team("D0001"), team("D0002"), 5);
    EXPECT_EQ(code(poor), "E1001");
    EXPECT_EQ(poor["result"]["user_jewel"], 4);
    struct Case {
        const char* what;
        json duzi0;
        int buffC;
    };
    // Each bad team is a valid one with a single field changed, so that field alone can be the
    // reason for the refusal.
    json unknownCode = team("D0001");
    unknownCode["dcode"] = "D0099";
    json badLevel = team("D0001");
    badLevel["lv"] = 61;
    json textStat = team("D0001");
    textStat["att"] = "120";
    const Case cases[] = {
        {"an unknown dinobot", unknownCode, 0},
        {"a level out of range", badLevel, 0},
        {"a stat as text", textStat, 0},
        {"no object", json::array(), 0},
        {"a broken buff charge", team("D0001"), 7},
        {"a locked dinobot", team("D0005"), 0},
    };
    for (const Case& c : cases) {
        const json reply = search(rexy, 5000, c.duzi0, team("D0002"), c.buffC);
        // The refusals may differ in their code. What they share is that they report the balance
        // and leave it at 4.
        EXPECT_NE(code(reply), "TRUE") << c.what;
        EXPECT_EQ(reply["result"]["user_jewel"], 4) << c.what;
    }
}

TEST_F(BattleActionsTest, BuyStageBuffChargesTheServersPrice) {
    // 16 crystals less 15 leave 1, which cannot pay the next charge of 5; the refusal leaves that
    // 1 in place.
    setJewel(rexy, 16);
    const json paid = action({{"flag", "buy_stage_buff"}, {"custno", rexy}, {"buffC", 15}});
    EXPECT_EQ(code(paid), "TRUE");
    EXPECT_EQ(paid["result"]["user_jewel"], 1);
    const json poor = action({{"flag", "buy_stage_buff"}, {"custno", rexy}, {"buffC", 5}});
    EXPECT_EQ(code(poor), "E1001");
    EXPECT_EQ(poor["result"]["user_jewel"], 1);
}

TEST_F(BattleActionsTest, ArenaSavesMoveTheTierRecordAndTheWeeklyRanking) {
    json reply;
    // Each turn is a full search, wait and save. The last reply therefore shows the totals of
    // three wins, such as 3 * 30 = 90 experience for each of the two dinobots.
    for (int i = 0; i < 3; ++i) reply = fightArena(rexy, true);
    ASSERT_EQ(code(reply), "TRUE") << reply.dump();
    const json& r = reply["result"];
    EXPECT_EQ(r["score"], 60);
    EXPECT_EQ(r["win"], 3);
    EXPECT_EQ(r["streak"], 3);
    EXPECT_EQ(r["rank"], 1);
    EXPECT_EQ(r["exp0"], 90);
    EXPECT_EQ(r["exp1"], 90);
    // The gold in the save's reply is the new balance, not the reward, so it must equal what
    // gameinfo gives.
    EXPECT_EQ(r["gold"], info(rexy)["user_info"]["user_gold"]);
    const json tier = info(rexy)["tier_list"][0];
    EXPECT_EQ(tier["win"], 3);

    ASSERT_EQ(code(fightArena(tops, true)), "TRUE");
    const json list = rank(tops, 0);
    ASSERT_EQ(code(list), "TRUE");
    const json& rows = list["result"]["total_rank"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["nick"], "Rexy");
    EXPECT_EQ(rows[1]["nick"], "Tops");
    // One win puts Tops behind Rexy's three, so the caller's own place is 2.
    EXPECT_EQ(list["result"]["my_rank"], 2);
    EXPECT_EQ(list["result"]["my_tier"], 0);
    // Rankings never show an account number.
    EXPECT_EQ(list.dump().find(rexy), std::string::npos);
    // Ranking rows carry a public id in custno. It starts with 'P', so it cannot be taken for an
    // account number, which has digits alone.
    EXPECT_EQ(rows[0]["custno"].get<std::string>().front(), 'P');
    // An empty tier still sends its list.
    EXPECT_EQ(rank(tops, 3)["result"]["total_rank"], json::array());
}

// The quests of wins, streaks and tiers are judged by what the server saw in these saves.
TEST_F(BattleActionsTest, ArenaSavesWriteTheRecordsTheQuestsAreJudgedBy) {
    // Two wins and then a loss tell the three values apart: wins stays 2, the running streak falls
    // to 0 and the best streak remains 2.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(code(fightArena(rexy, true)), "TRUE");
    ASSERT_EQ(code(fightArena(rexy, false, 0, 0, 0)), "TRUE");
    const std::int64_t custno = std::stoll(rexy);
    // Reads the stored record directly, because the quest rules work on these values rather than
    // on a reply.
    const DinobotRecord record = RecordStore(game->database()).load(custno, "D0001");
    EXPECT_EQ(record.wins, 2);
    EXPECT_EQ(record.streak, 0);
    EXPECT_EQ(record.bestStreak, 2);
    EXPECT_EQ(RecordStore(game->database()).load(custno, "D0002").wins, 0) << "the partner fought no record";
}

TEST_F(BattleActionsTest, TheRankingStartsAfreshAfterThursdayOneOClock) {
    ASSERT_EQ(code(fightArena(rexy, true)), "TRUE");
    // The row must be there before the clock moves, or the empty list afterwards would not show
    // that a week has closed.
    ASSERT_EQ(rank(rexy, 0)["result"]["total_rank"].size(), 1u);
    // The fixture starts on a Wednesday (in every time zone within a day of UTC); two days
    // later the week has closed.
    now += 2 * 24 * 60 * 60;
    const json fresh = rank(rexy, 0);
    EXPECT_EQ(fresh["result"]["total_rank"], json::array());
    // The caller's tier is -1 while the new week has no entry for the account; tier 0 is a real
    // tier.
    EXPECT_EQ(fresh["result"]["my_tier"], -1);
}

TEST_F(BattleActionsTest, RewardsAboveTheBattlesCeilingAreRefused) {
    // fightArena has already searched and moved the clock, so the reward is the one thing wrong
    // with this save.
    const json greedy = fightArena(rexy, true, 100000);
    EXPECT_EQ(code(greedy), std::string(codes::REWARD_TOO_HIGH));
    // Even a refusal sends the gold balance.
    EXPECT_TRUE(greedy["result"].contains("gold"));
    EXPECT_EQ(code(saveArena(rexy, false, 100)), std::string(codes::REWARD_TOO_HIGH))
        << "a loss pays a tenth (the refused save left the search unused)";
    // The rewards are a tenth of the defaults of saveArena. This accepted save is the one that
    // uses up the search made above.
    EXPECT_EQ(code(saveArena(rexy, false, 10, 2, 3)), "TRUE");
    // Moves past the wait after the accepted save, so that the next refusal comes from the reward
    // and not from the timing.
    now += ArenaRules::SHORTEST_BATTLE;
    EXPECT_EQ(code(saveStage(rexy, 100000, 0, "0000000000000000")), std::string(codes::REWARD_TOO_HIGH));
}

// The save names no stage: its ceiling is that of the furthest stage the stored clears open
// (the stage fought was open before the battle), at the hardest difficulty. D0001's most gold
// there with the top VIP bonus: A 423, B 703, C 1171, F 4915; a loss pays a tenth.
TEST_F(BattleActionsTest, AStageSavesCeilingIsTheFurthestStageTheStoredClearsOpen) {
    // stored is what the database holds before the save and sent is what the request claims. The
    // ceiling follows from stored, so a clear gained in the same save does not raise it.
    struct Case {
        const char* what;
        const char* stored;
        const char* sent;
        int gold;
        bool won;
        const char* answer;
    };
    // These strings are named variables because the rows keep bare pointers into them; temporaries
    // would be gone by the time the loop reads the rows.
    const std::string none(16, '0');
    const std::string ok = "TRUE";
    const std::string high(codes::REWARD_TOO_HIGH);
    // Stages A to E take three characters each and F the last one: "1110000000000000" is A
    // complete, six ones are A and B, fifteen ones reach to the end of E. The gold amounts come in
    // pairs, the highest accepted and one more, to pin each ceiling exactly.
    const std::vector<Case> cases = {
        {"a fresh dinobot fights A", none.c_str(), none.c_str(), 423, true, ok.c_str()},
        {"above A", none.c_str(), none.c_str(), 424, true, high.c_str()},
        {"a loss at A", none.c_str(), none.c_str(), 44, false, ok.c_str()},
        {"above a loss at A", none.c_str(), none.c_str(), 45, false, high.c_str()},
        {"two of A's three open nothing more", "1100000000000000", "1110000000000000", 424, true,
         high.c_str()},
        {"A cleared by this save still pays A", "1100000000000000", "1110000000000000", 423, true,
         ok.c_str()},
        {"A cleared before opens B", "1110000000000000", "1110000000000000", 703, true, ok.c_str()},
        {"above B", "1110000000000000", "1111000000000000", 704, true, high.c_str()},
        {"A and B cleared open C", "1111110000000000", "1111110000000000", 1171, true, ok.c_str()},
        {"above C", "1111110000000000", "1111111000000000", 1172, true, high.c_str()},
        {"every stage to E cleared opens F", "1111111111111110", "1111111111111111", 4915, true, ok.c_str()},
        {"above F", "1111111111111111", "1111111111111111", 4916, true, high.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the row's own starting clears, since an accepted save of the row before has
        // changed them.
        setDinobot(rexy, "D0001", "stage", c.stored);
        now += ArenaRules::SHORTEST_BATTLE;
        const json before = info(rexy)["user_info"];
        // Earlier rows that won have raised the stored VIP points, so the claim is built on the
        // current total instead of a fixed number.
        const int dvip = before["dvip"].get<int>() + (c.won ? 1 : 0);
        const json reply = c.won ? saveStage(rexy, c.gold, dvip, c.sent)
                                 : saveStage(rexy, c.gold, dvip, c.sent, "D0001", 1, 3);
        EXPECT_EQ(code(reply), c.answer);
        const bool paid = code(reply) == "TRUE";
        // A refused save must leave the gold as it was; an accepted one adds exactly the amount
        // sent.
        EXPECT_EQ(info(rexy)["user_info"]["user_gold"],
                  before["user_gold"].get<std::int64_t>() + (paid ? c.gold : 0));
        const std::string kept = info(rexy)["duzi_list"][0]["stage"];
        EXPECT_EQ(kept, paid ? c.sent : c.stored) << "a refused save marks no clear";
    }
}

TEST_F(BattleActionsTest, StageSavesKeepVipPointsAndClearsOnlyMovingForward) {
    ASSERT_EQ(code(fightStage(rexy, true, "1000000000000000")), "TRUE");
    now += ArenaRules::SHORTEST_BATTLE;
    // Sends 0 VIP points and no clears while the server holds 1 point and the Normal clear. The
    // save is accepted as a loss, but neither value goes back.
    const json back = saveStage(rexy, 30, 0, "0000000000000000", "D0001", 1, 3);
    ASSERT_EQ(code(back), "TRUE") << "a lost battle with fewer VIP points than stored";
    // 30 experience from the win and 3 from the loss.
    EXPECT_EQ(back["result"]["exp"], 33);
    // The request names the Hard clear alone. The server joins it with the stored one: "1000…" and
    // "0100…" give "1100…", and the VIP points go from 1 to 2.
    ASSERT_EQ(code(fightStage(rexy, true, "0100000000000000")), "TRUE")
        << "Hard, open once Normal is cleared";
    const json r = info(rexy);
    EXPECT_EQ(r["user_info"]["dvip"], 2);
    EXPECT_EQ(r["duzi_list"][0]["stage"], "1100000000000000");
}

TEST_F(BattleActionsTest, RankedPairsGoByPublicIdAndTheCallersOwnNumber) {
    // The steps are written out because fightArena always plays D0001 with D0002 at the default
    // attack, while this test needs another partner and a recognisable 321.
    ASSERT_EQ(code(search(tops, 5000, team("D0001", 321), team("D0003"))), "TRUE");
    now += ArenaRules::SHORTEST_ARENA_BATTLE;
    ASSERT_EQ(code(action({{"flag", "save_arena_battle"},
                           {"custno", tops},
                           {"dcode0", "D0001"},
                           {"dcode1", "D0003"},
                           {"gold", 100},
                           {"energy", 20},
                           {"exp", 30},
                           {"diff", 0},
                           {"winF", "true"}})),
              "TRUE");
    // The ranking is where a client learns the public id, so the test takes it from there.
    const std::string publicId = rank(rexy, 0)["result"]["total_rank"][0]["custno"];
    auto pair = [&](const std::string& ranked, const std::string& caller) {
        return action(
            {{"flag", "get_rank_duzi"}, {"custno", ranked}, {"dcode", "D0001"}, {"my_custno", caller}});
    };
    const json shown = pair(publicId, rexy);
    ASSERT_EQ(code(shown), "TRUE");
    EXPECT_EQ(shown["result"]["duzi0"]["att"], 321);
    EXPECT_EQ(shown["result"]["duzi1"]["dcode"], "D0003");
    EXPECT_EQ(code(pair(tops, rexy)), std::string(codes::NOT_PUBLIC_ID)) << "a real account number";
    EXPECT_EQ(code(pair(publicId, "1234")), std::string(codes::NO_ACCOUNT));
    // This text has the form of a public id but belongs to no ranked team, so it gets a different
    // code from an account number.
    EXPECT_EQ(code(pair("PAAAAAAAAAAA", rexy)), std::string(codes::NO_RANKED_TEAM));
}

TEST_F(BattleActionsTest, SaveCharChoosesAnUnlockedMainDinobot) {
    // A new account has dinobot 2 unlocked but not 6, so the second request below is refused.
    const json chosen = action({{"flag", "save_char"}, {"custno", rexy}, {"char", 2}, {"type", 0}});
    EXPECT_EQ(code(chosen), "TRUE");
    EXPECT_EQ(chosen["result"], (json{{"type", 0}, {"char", 2}}));
    EXPECT_EQ(info(rexy)["user_info"]["user_duzi"], 2);
    EXPECT_NE(code(action({{"flag", "save_char"}, {"custno", rexy}, {"char", 6}, {"type", 0}})), "TRUE");
    EXPECT_EQ(code(action({{"flag", "save_char"}, {"custno", "1"}, {"char", 1}, {"type", 0}})),
              std::string(codes::NO_ACCOUNT));
}

TEST_F(BattleActionsTest, ResetUserLeavesNoAccountForTheDevice) {
    // The battle leaves a stored team and a ranking row, so the checks below have something the
    // reset must have removed.
    ASSERT_EQ(code(fightArena(rexy, true)), "TRUE");
    ASSERT_EQ(code(action({{"flag", "reset_user"}, {"custno", rexy}})), "TRUE");
    const json found = action({{"flag", "chk_user_db"}, {"adid", "ad-rexy"}, {"device_id", ""}});
    EXPECT_EQ(found["result"]["custno"], "none");
    EXPECT_EQ(rank(tops, 0)["result"]["total_rank"], json::array());
    // rfind with position 0 matches at the very start and nowhere else, so this asks whether the
    // name begins with "Dinobot". Such a name is a synthetic opponent's: the team of the reset
    // account is no longer offered.
    EXPECT_EQ(search(tops, 5000, team("D0001"), team("D0002"))["result"]["nick"].get<std::string>().rfind(
                  "Dinobot", 0),
              0u);
}

// A save the server cannot have seen fought is refused and leaves the account as it was: its
// balances, clears, VIP points, tier record, quests and ranking.
TEST_F(BattleActionsTest, SavesOfBattlesNeverFoughtAreRefusedAndChangeNothing) {
    const std::string none(16, '0');
    const std::string notFought(codes::BATTLE_NOT_FOUGHT);
    // before prepares the account and save sends the request under test. They are separate so that
    // the loop can take its picture of the account between them; anything save does apart from
    // moving the clock must leave that picture unchanged.
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<json()> save;
        std::string code;
    };
    // Where a row is about something other than timing, it moves the clock far enough or starts
    // from a fresh account, so that the code expected is the one for its own fault.
    const std::vector<Case> cases = {
        {"every clear at once", [] {}, [&] { return saveStage(rexy, 4915, 1, std::string(16, '1')); },
         notFought},
        {"two clears in one battle", [] {}, [&] { return saveStage(rexy, 300, 1, "1100000000000000"); },
         notFought},
        {"Hard before Normal", [] {}, [&] { return saveStage(rexy, 300, 1, "0100000000000000"); }, notFought},
        {"B before A is done", [&] { setDinobot(rexy, "D0001", "stage", "1100000000000000"); },
         [&] { return saveStage(rexy, 300, 1, "1101000000000000"); }, notFought},
        {"a clear of a lost battle", [] {},
         [&] { return saveStage(rexy, 30, 0, "1000000000000000", "D0001", 1, 3); }, notFought},
        {"a stage battle of a locked dinobot", [] {}, [&] { return saveStage(rexy, 300, 1, none, "D0005"); },
         std::string(codes::INVALID_FIELD)},
        {"a stage save right after the last one",
         [&] { ASSERT_EQ(code(fightStage(rexy, true, "1000000000000000")), "TRUE"); },
         [&] {
             // One second less than the shortest battle; the same save a second later would be in
             // time.
             now += ArenaRules::SHORTEST_BATTLE - 1;
             return saveStage(rexy, 300, 2, "1000000000000000");
         },
         std::string(codes::BATTLE_TOO_SOON)},
        {"an arena save without a search", [] {}, [&] { return saveArena(rexy, true); }, notFought},
        {"an arena save of another pair than searched",
         [&] { ASSERT_EQ(code(search(rexy, 5000, team("D0001"), team("D0003"))), "TRUE"); },
         [&] {
             // The full arena time has passed, so the refusal comes from the pair: the search
             // named D0003 as the partner and the save names D0002.
             now += ArenaRules::SHORTEST_ARENA_BATTLE;
             return saveArena(rexy, true);
         },
         notFought},
        {"an arena save with a locked partner", [] {},
         [&] {
             // Written out because saveArena has a fixed pair. There is no search either, yet the
             // answer is the field error: the locked partner is found before the missing battle.
             return action({{"flag", "save_arena_battle"},
                            {"custno", rexy},
                            {"dcode0", "D0001"},
                            {"dcode1", "D0005"},
                            {"gold", 100},
                            {"energy", 20},
                            {"exp", 30},
                            {"diff", 0},
                            {"winF", "true"}});
         },
         std::string(codes::INVALID_FIELD)},
        {"an arena save sooner than a battle after its search",
         [&] { ASSERT_EQ(code(search(rexy, 5000, team("D0001"), team("D0002"))), "TRUE"); },
         [&] {
             now += ArenaRules::SHORTEST_ARENA_BATTLE - 1;
             return saveArena(rexy, true);
         },
         std::string(codes::BATTLE_TOO_SOON)},
        {"a search used up by its save", [&] { ASSERT_EQ(code(fightArena(rexy, true)), "TRUE"); },
         [&] {
             // The wait after the last save is over, so what remains wrong is that the earlier
             // save already used the search.
             now += ArenaRules::SHORTEST_BATTLE;
             return saveArena(rexy, true);
         },
         notFought},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is not set back here; it runs on from case to case. The lambdas reach the
        // account numbers through the fixture, so they see the new ones.
        SetUp();  // fresh accounts
        c.before();
        // Taken after the preparation, whose own battles and searches are meant to count.
        json before = info(rexy);
        const json ranking = rank(tops, 0)["result"]["total_rank"];
        const json reply = c.save();
        EXPECT_EQ(code(reply), c.code);
        json after = info(rexy);
        // The server's time is left out because a save may move the clock; the rest must match
        // exactly.
        before.erase("svrtime");
        after.erase("svrtime");
        EXPECT_EQ(after, before);
        EXPECT_EQ(rank(tops, 0)["result"]["total_rank"], ranking);
    }
}

TEST_F(BattleActionsTest, EachSearchLetsOneSaveThroughEvenWhenSavesRace) {
    constexpr int RACERS = 20;
    ASSERT_EQ(code(search(rexy, 5000, team("D0001"), team("D0002"))), "TRUE");
    now += ArenaRules::SHORTEST_ARENA_BATTLE;
    // Sized before the threads start, so each one writes its own element and needs no lock. A
    // request that gets no response leaves its element empty and shows up as a missing answer in
    // the counts.
    std::vector<std::string> answers(RACERS);
    std::vector<std::thread> racers;
    const std::string body = json{
        {"flag", "save_arena_battle"},
        {"custno", rexy},
        {"dcode0", "D0001"},
        {"dcode1", "D0002"},
        {"gold", 100},
        {"energy", 20},
        {"exp", 30},
        {"diff", 0},
        {"winF", "true"}}.dump();
    for (int i = 0; i < RACERS; ++i)
        racers.emplace_back([&, i] {
            httplib::Client own("127.0.0.1", game->port());
            own.set_read_timeout(10);
            // Each racer sends the same text, built once above and only read here.
            const auto res = own.Post(GameServer::ACTION_PATH, httplib::Params{{"myObject", body}});
            if (res) answers[static_cast<std::size_t>(i)] = code(json::parse(res->body, nullptr, false));
        });
    for (auto& racer : racers) racer.join();
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "TRUE"), 1);
    // One "TRUE" and 19 refusals add up to the 20 racers, so none ended in another error or went
    // unanswered.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), std::string(codes::BATTLE_NOT_FOUGHT)), RACERS - 1);
    // The stored record must agree with the answers: one win, not one for each racer.
    EXPECT_EQ(info(rexy)["tier_list"][0]["win"], 1);
}

TEST_F(BattleActionsTest, SavesComeNoFasterThanTheShortestBattle) {
    // A hundred saves at once pay one battle.
    const std::int64_t gold = info(rexy)["user_info"]["user_gold"];
    int paid = 0;
    // The clock stands still through the loop, so the saves fall in the same second. The first
    // claims 1 VIP point over the stored 0 and is paid; the others come too soon.
    for (int i = 0; i < 100; ++i) paid += code(saveStage(rexy, 300, 1 + i, none16())) == "TRUE";
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(info(rexy)["user_info"]["user_gold"], gold + 300);

    // The steps run in order on one account and build on each other. wait is added to the clock
    // just before the save, and may be negative.
    struct Step {
        const char* what;
        std::int64_t wait;
        std::function<json()> save;
        std::string code;
    };
    const std::string tooSoon(codes::BATTLE_TOO_SOON);
    // Reads the stored VIP points when it is called, not when the table is built, because earlier
    // steps change them.
    auto stage = [&] {
        return saveStage(rexy, 300, static_cast<int>(info(rexy)["user_info"]["dvip"]) + 1, none16());
    };
    auto searchNow = [&] { return search(rexy, 5000, team("D0001"), team("D0002")); };
    auto arena = [&] { return saveArena(rexy, true); };
    // The second row waits one second more and succeeds. That makes exactly one battle time since
    // the last paid save, so the refused save in between did not start the wait again. The arena
    // rows do the same with the time counted from the search.
    const std::vector<Step> steps = {
        {"a stage save a second short of a battle", ArenaRules::SHORTEST_BATTLE - 1, stage, tooSoon},
        {"one battle after the last", 1, stage, "TRUE"},
        {"a search", 1, searchNow, "TRUE"},
        {"its save a second short of an arena battle", ArenaRules::SHORTEST_ARENA_BATTLE - 1, arena, tooSoon},
        {"its save an arena battle after it", 1, arena, "TRUE"},
        {"a clock gone back holds nothing up", -3600,
         [&] {
             // The clock is now an hour before the last save. The new search and its save must go
             // through all the same; a plain comparison with the last save's time would lock the
             // account out until the clock caught up.
             EXPECT_EQ(code(searchNow()), "TRUE");
             now += ArenaRules::SHORTEST_ARENA_BATTLE;
             return arena();
         },
         "TRUE"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Changed before the call, since the server reads the clock while it handles the request.
        now += s.wait;
        EXPECT_EQ(code(s.save()), s.code);
    }
}

}  // namespace
}  // namespace server::testing
