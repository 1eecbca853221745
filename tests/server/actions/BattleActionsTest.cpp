#include <string>
#include <vector>

#include "server/Database.hpp"
#include "server/ErrorCodes.hpp"
#include "server/store/RecordStore.hpp"
#include "tests/server/ServerFixture.hpp"

namespace server::testing {
namespace {

/// A server with two accounts and the battle requests as the client builds them.
class BattleActionsTest : public ServerFixture {
  protected:
    void SetUp() override {
        ServerFixture::SetUp();
        rexy = newAccount("Rexy", "ad-rexy");
        tops = newAccount("Tops", "ad-tops");
        ASSERT_FALSE(rexy.empty());
        ASSERT_FALSE(tops.empty());
    }

    static json team(const std::string& dcode, int att = 120) {
        return {{"dcode", dcode}, {"lv", 3},   {"att", att}, {"def", 40},      {"sta", 900}, {"spd", 100},
                {"ctd", 150.5},   {"ctp", 10}, {"eqpH", ""}, {"eqpB", "BD01"}, {"eqpL", ""}, {"skill", 2}};
    }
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
    json saveStage(const std::string& custno, int gold, int dvip, const std::string& stage) {
        return action({{"flag", "save_stage_battle"},
                       {"custno", custno},
                       {"gold", gold},
                       {"energy", 10},
                       {"dvip", dvip},
                       {"dcode", "D0001"},
                       {"exp", 30},
                       {"stage", stage}});
    }
    json rank(const std::string& custno, int tier) {
        return action(
            {{"flag", "get_rank"}, {"custno", custno}, {"rank_tier", tier}, {"my_tier", 0}, {"my_score", 0}});
    }
    void setJewel(const std::string& custno, int jewel) {
        game->database()
            .prepare("UPDATE accounts SET jewel = ?1 WHERE custno = ?2")
            .bind(1, jewel)
            .bind(2, std::stoll(custno))
            .run();
    }
    json info(const std::string& custno) { return gameInfo(custno)["result"]; }

    std::string rexy;
    std::string tops;
};

TEST_F(BattleActionsTest, AnEmptyServerGivesASyntheticOpponentOfTheSearchersStrength) {
    setJewel(rexy, 12);
    const json reply = search(rexy, 5000, team("D0001"), team("D0002"), 10);
    ASSERT_EQ(code(reply), "TRUE") << reply.dump();
    const json& r = reply["result"];
    EXPECT_EQ(r["user_jewel"], 2) << "two buffs at the server's price";
    EXPECT_EQ(r["sup_t"], "1");
    EXPECT_EQ(r["dev"], (json{{"skillUp0", 1}, {"skillUp1", 2}, {"powerUp0", 3}, {"powerUp1", 4}}));
    EXPECT_NE(r["duzi0"]["dcode"], r["duzi1"]["dcode"]);
    const auto att = r["duzi0"]["att"].get<int>();
    EXPECT_GE(att, 120 * 90 / 100);
    EXPECT_LE(att, 120 * 105 / 100);
    // The partner rests from now on.
    EXPECT_EQ(info(rexy)["duzi_list"][1]["sup_t"], START_TIME);
}

TEST_F(BattleActionsTest, TheOpponentIsTheNearestStoredTeamOfAnotherAccount) {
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
    setJewel(rexy, 4);
    const json poor = search(rexy, 5000, team("D0001"), team("D0002"), 5);
    EXPECT_EQ(code(poor), "E1001");
    EXPECT_EQ(poor["result"]["user_jewel"], 4);
    struct Case {
        const char* what;
        json duzi0;
        int buffC;
    };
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
        EXPECT_NE(code(reply), "TRUE") << c.what;
        EXPECT_EQ(reply["result"]["user_jewel"], 4) << c.what;
    }
}

TEST_F(BattleActionsTest, BuyStageBuffChargesTheServersPrice) {
    setJewel(rexy, 16);
    const json paid = action({{"flag", "buy_stage_buff"}, {"custno", rexy}, {"buffC", 15}});
    EXPECT_EQ(code(paid), "TRUE");
    EXPECT_EQ(paid["result"]["user_jewel"], 1);
    const json poor = action({{"flag", "buy_stage_buff"}, {"custno", rexy}, {"buffC", 5}});
    EXPECT_EQ(code(poor), "E1001");
    EXPECT_EQ(poor["result"]["user_jewel"], 1);
}

TEST_F(BattleActionsTest, ArenaSavesMoveTheTierRecordAndTheWeeklyRanking) {
    ASSERT_EQ(code(search(rexy, 5000, team("D0001"), team("D0002"))), "TRUE");
    json reply;
    for (int i = 0; i < 3; ++i) reply = saveArena(rexy, true);
    ASSERT_EQ(code(reply), "TRUE") << reply.dump();
    const json& r = reply["result"];
    EXPECT_EQ(r["score"], 60);
    EXPECT_EQ(r["win"], 3);
    EXPECT_EQ(r["streak"], 3);
    EXPECT_EQ(r["rank"], 1);
    EXPECT_EQ(r["exp0"], 90);
    EXPECT_EQ(r["exp1"], 90);
    EXPECT_EQ(r["gold"], info(rexy)["user_info"]["user_gold"]);
    const json tier = info(rexy)["tier_list"][0];
    EXPECT_EQ(tier["win"], 3);

    ASSERT_EQ(code(saveArena(tops, true)), "TRUE");
    const json list = rank(tops, 0);
    ASSERT_EQ(code(list), "TRUE");
    const json& rows = list["result"]["total_rank"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["nick"], "Rexy");
    EXPECT_EQ(rows[1]["nick"], "Tops");
    EXPECT_EQ(list["result"]["my_rank"], 2);
    EXPECT_EQ(list["result"]["my_tier"], 0);
    // Rankings never show an account number.
    EXPECT_EQ(list.dump().find(rexy), std::string::npos);
    EXPECT_EQ(rows[0]["custno"].get<std::string>().front(), 'P');
    // An empty tier still sends its list.
    EXPECT_EQ(rank(tops, 3)["result"]["total_rank"], json::array());
}

// The quests of wins, streaks and tiers are judged by what the server saw in these saves.
TEST_F(BattleActionsTest, ArenaSavesWriteTheRecordsTheQuestsAreJudgedBy) {
    ASSERT_EQ(code(search(rexy, 5000, team("D0001"), team("D0002"))), "TRUE");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(code(saveArena(rexy, true)), "TRUE");
    ASSERT_EQ(code(saveArena(rexy, false, 0, 0, 0)), "TRUE");
    const std::int64_t custno = std::stoll(rexy);
    const DinobotRecord record = RecordStore(game->database()).load(custno, "D0001");
    EXPECT_EQ(record.wins, 2);
    EXPECT_EQ(record.streak, 0);
    EXPECT_EQ(record.bestStreak, 2);
    EXPECT_EQ(RecordStore(game->database()).load(custno, "D0002").wins, 0) << "the partner fought no record";
}

TEST_F(BattleActionsTest, TheRankingStartsAfreshAfterThursdayOneOClock) {
    ASSERT_EQ(code(saveArena(rexy, true)), "TRUE");
    ASSERT_EQ(rank(rexy, 0)["result"]["total_rank"].size(), 1u);
    // The fixture starts on a Wednesday (in every time zone within a day of UTC); two days
    // later the week has closed.
    now += 2 * 24 * 60 * 60;
    const json fresh = rank(rexy, 0);
    EXPECT_EQ(fresh["result"]["total_rank"], json::array());
    EXPECT_EQ(fresh["result"]["my_tier"], -1);
}

TEST_F(BattleActionsTest, RewardsAboveTheBattlesCeilingAreRefused) {
    const json greedy = saveArena(rexy, true, 100000);
    EXPECT_EQ(code(greedy), std::string(codes::REWARD_TOO_HIGH));
    EXPECT_TRUE(greedy["result"].contains("gold"));
    EXPECT_EQ(code(saveArena(rexy, false, 100)), std::string(codes::REWARD_TOO_HIGH))
        << "a loss pays a tenth";
    EXPECT_EQ(code(saveStage(rexy, 100000, 0, "0000000000000000")), std::string(codes::REWARD_TOO_HIGH));
}

// The save names no stage: its ceiling is that of the furthest stage the dinobot's clears
// open (those stored and those the save marks), at the hardest difficulty. D0001's most gold
// there with the top VIP bonus: A 423, B 703, C 1171, F 4915.
TEST_F(BattleActionsTest, AStageSavesCeilingIsTheFurthestStageItsClearsOpen) {
    struct Case {
        const char* what;
        const char* stored;
        const char* sent;
        int gold;
        bool paid;
    };
    const std::string none(16, '0');
    const std::vector<Case> cases = {
        {"a fresh dinobot fights A", none.c_str(), none.c_str(), 423, true},
        {"above A", none.c_str(), none.c_str(), 424, false},
        {"two of A's three open nothing more", "1100000000000000", "1101000000000000", 424, false},
        {"A cleared by this save opens B", none.c_str(), "1110000000000000", 703, true},
        {"above B", "1110000000000000", "1110000000000000", 704, false},
        {"A and B cleared open C", "1111110000000000", "1111110000000000", 1171, true},
        {"above C", "1111110000000000", "1111111000000000", 1172, false},
        {"every stage to E cleared opens F", "1111111111111110", "1111111111111110", 4915, true},
        {"above F", "1111111111111111", "1111111111111111", 4916, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->database()
            .prepare("UPDATE dinobots SET stage = ?1 WHERE custno = ?2 AND dcode = 'D0001'")
            .bind(1, std::string(c.stored))
            .bind(2, std::stoll(rexy))
            .run();
        const std::int64_t before = info(rexy)["user_info"]["user_gold"];
        const json reply = saveStage(rexy, c.gold, 0, c.sent);
        EXPECT_EQ(code(reply), c.paid ? "TRUE" : std::string(codes::REWARD_TOO_HIGH));
        EXPECT_EQ(info(rexy)["user_info"]["user_gold"], before + (c.paid ? c.gold : 0));
        const std::string kept = info(rexy)["duzi_list"][0]["stage"];
        EXPECT_EQ(kept, c.paid ? c.sent : c.stored) << "a refused save marks no clear";
    }
}

TEST_F(BattleActionsTest, StageSavesKeepVipPointsAndClearsOnlyMovingForward) {
    ASSERT_EQ(code(saveStage(rexy, 300, 5, "1100000000000000")), "TRUE");
    const json back = saveStage(rexy, 300, 2, "0010000000000000");
    ASSERT_EQ(code(back), "TRUE");
    EXPECT_EQ(back["result"]["exp"], 60);
    const json r = info(rexy);
    EXPECT_EQ(r["user_info"]["dvip"], 5);
    EXPECT_EQ(r["duzi_list"][0]["stage"], "1110000000000000");
}

TEST_F(BattleActionsTest, RankedPairsGoByPublicIdAndTheCallersOwnNumber) {
    ASSERT_EQ(code(search(tops, 5000, team("D0001", 321), team("D0003"))), "TRUE");
    ASSERT_EQ(code(saveArena(tops, true)), "TRUE");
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
    EXPECT_EQ(code(pair("PAAAAAAAAAAA", rexy)), std::string(codes::NO_RANKED_TEAM));
}

TEST_F(BattleActionsTest, SaveCharChoosesAnUnlockedMainDinobot) {
    const json chosen = action({{"flag", "save_char"}, {"custno", rexy}, {"char", 2}, {"type", 0}});
    EXPECT_EQ(code(chosen), "TRUE");
    EXPECT_EQ(chosen["result"], (json{{"type", 0}, {"char", 2}}));
    EXPECT_EQ(info(rexy)["user_info"]["user_duzi"], 2);
    EXPECT_NE(code(action({{"flag", "save_char"}, {"custno", rexy}, {"char", 6}, {"type", 0}})), "TRUE");
    EXPECT_EQ(code(action({{"flag", "save_char"}, {"custno", "1"}, {"char", 1}, {"type", 0}})),
              std::string(codes::NO_ACCOUNT));
}

TEST_F(BattleActionsTest, ResetUserLeavesNoAccountForTheDevice) {
    ASSERT_EQ(code(search(rexy, 5000, team("D0001"), team("D0002"))), "TRUE");
    ASSERT_EQ(code(saveArena(rexy, true)), "TRUE");
    ASSERT_EQ(code(action({{"flag", "reset_user"}, {"custno", rexy}})), "TRUE");
    const json found = action({{"flag", "chk_user_db"}, {"adid", "ad-rexy"}, {"device_id", ""}});
    EXPECT_EQ(found["result"]["custno"], "none");
    EXPECT_EQ(rank(tops, 0)["result"]["total_rank"], json::array());
    EXPECT_EQ(search(tops, 5000, team("D0001"), team("D0002"))["result"]["nick"].get<std::string>().rfind(
                  "Dinobot", 0),
              0u);
}

}  // namespace
}  // namespace server::testing
