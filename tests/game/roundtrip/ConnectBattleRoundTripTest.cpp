// The real server client and managers against the in-process server: each request the client
// makes goes over HTTP to the server on the loopback interface and the server's answer comes
// back through the client's own reply handler.

#include "game/roundtrip/RoundTripTestEnv.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "net/BattleListener.hpp"
#include "server/GameServer.hpp"
#include "server/arena/ArenaRules.hpp"
#include "ui/PopRank.hpp"

namespace {

// What the battle replies tell the screens that listen: a start, a save.
struct BattleReplies : BattleListener {
    int starts = 0;
    int saves = 0;
    void afterSearchStartBattle() override { ++starts; }
    void afterSaveBattle() override { ++saves; }
};

class ConnectBattleRoundTripTest : public RoundTripTestEnv {
  protected:
    void SetUp() override {
        RoundTripTestEnv::SetUp();
        net().addListener<BattleListener>(&mBattle);
        // A new account, loaded the way the game-info handler loads it.
        startServer(seeded(7), "Rexy", "ad-round");
        BuffMgr::getInstance().init();
        BoardMgr::getInstance().setSvrTime(START_TIME);
        loadAccount();
    }

    void loadAccount() {
        const nlohmann::json r =
            post({{"flag", "gameinfo"}, {"custno", mCustno}, {"platform", "android"}})["result"];
        DuziMgr::getInstance().setDuziData(r["duzi_list"]);
        DataMgr::getInstance().setUserInfo("gameinfo", r["user_info"], r["tier_list"]);
        DataMgr::getInstance().setSubDuzi(1);
    }
    std::string lastFlag() {
        const auto& requests = fake().requests();
        return nlohmann::json::parse(requests.back().request.field("myObject")).value("flag", "");
    }

    void TearDown() override {
        net().removeListener<BattleListener>(&mBattle);
        RoundTripTestEnv::TearDown();
    }

    BattleReplies mBattle;
};

TEST_F(ConnectBattleRoundTripTest, SearchBattleRankingPairAndReset) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    arena.initArena(ArenaMgr::BTYPE_2ON2);

    net().searchArenaData();
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(mBattle.starts, 1) << "the empty server still gives a battle";
    ASSERT_TRUE(DuziMgr::getInstance().getEnDuziData(1));

    // The battle plays out before its save.
    mNow += server::ArenaRules::SHORTEST_ARENA_BATTLE;
    arena.initReward();
    arena.calcArenaReward(true);
    net().saveArenaBattle();
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(mBattle.saves, 1);
    EXPECT_EQ(DataMgr::getInstance().win(), 1);
    EXPECT_EQ(RankMgr::getInstance().myRank(), 1);
    const int gold = DataMgr::getInstance().getGold();
    EXPECT_GT(gold, 0);

    net().getRank(0);
    carry();
    const auto rows = RankMgr::getInstance().getRankList(0);
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 1u);
    const RankData& row = rows->front();
    EXPECT_NE(row.custno(), mCustno) << "the ranking shows a public id";

    net().getRankDuziData(row.custno(), row.duzi(), game().popRank().get());
    carry();
    EXPECT_EQ(game().popRank()->rankDuzi0()["dcode"], "D0001");

    // The next run reads the totals the client was given.
    loadAccount();
    EXPECT_EQ(DataMgr::getInstance().getGold(), gold);

    net().resetUser();
    carry();
    EXPECT_EQ(lastFlag(), "reset_user");
    const nlohmann::json found = post({{"flag", "chk_user_db"}, {"adid", "ad-round"}, {"device_id", ""}});
    EXPECT_EQ(found["result"]["custno"], "none");
    EXPECT_FALSE(SaveMgr::getInstance().getCustno().has_value());
}

}  // namespace
