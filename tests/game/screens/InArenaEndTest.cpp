// The end of a battle against the in-process server: the knock-out's timeline to the save, what
// the device writes only once the server took it, a save lost in transport and sent again, the
// screen left at every point of the sequence, and a rematch with the frame loop running.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"

namespace {

class InArenaEndTest : public BattleTestEnv {
  protected:
    void SetUp() override {
        BattleTestEnv::SetUp();
        useServer();
    }

    /// A stage battle of stage A, the easiest difficulty, with the account's own dinobot and
    /// the computer's, on the game's road from Start Battle to the fight.
    void stageFight() {
        ArenaMgr& state = ArenaMgr::getInstance();
        state.initArena(ArenaMgr::BTYPE_1ON1);
        state.setBgType("A");
        state.setDifficulty(0);
        enter();
        arena().readyInter()->readyBattle();
        ASSERT_TRUE(framesUntil([this] { return arena().playStatus() == InArena::PLAY_BATTLE; }));
    }
    /// An arena battle against the opponent the server finds, from the search to the fight.
    void arenaFight() {
        DataMgr::getInstance().setSubDuzi(1);
        ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_2ON2);
        if (!arena().isDrawn()) enter();
        // The player's own road: Battle on the open pre-battle screen sends the search, whose
        // answer the screen waits for.
        ASSERT_TRUE(framesUntil([this] { return arena().readyInter()->isOpen(); }));
        tapOn(arena().readyInter()->battleBtn());
        ASSERT_TRUE(arena().readyInter()->awaitingReply());
        carry();
        ASSERT_EQ(shown(), "");
        ASSERT_TRUE(framesUntil([this] {
            return arena().playStatus() == InArena::PLAY_BATTLE && arena().readyInter() &&
                   !arena().readyInter()->visible();
        }));
    }
    /// The fighter's last HP go with one blow.
    static void knockOut(DuziAni& fighter) {
        fighter.setSta(1);
        ASSERT_TRUE(fighter.damageAttack("CR", 100, nlohmann::json::array(), 0));
        ASSERT_EQ(fighter.sta(), 0);
    }
    /// The result panel's rematch button ("Rematch" or "Winning Challenge"), once its sequence
    /// has shown it.
    void pressRematch() {
        ArenaReseltInter& panel = *arena().resultInter();
        CommonBtn* button = panel.isArena() ? panel.winningBtn() : panel.rematchBtn();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(
            framesUntil([&panel] { return panel.btnSp().visible() && panel.btnSp().alpha() == 1; }, 900));
        tapOn(*button);
    }
    nlohmann::ordered_json lastSave(const std::string& flag) {
        for (std::size_t i = sentCount(); i-- > 0;)
            if (flagOf(i) == flag) return object(i);
        return {};
    }
};

// Freeze 0.5 s, slow motion to 2.5 s with WIN, the save at 5 s; the result panel once answered.
TEST_F(InArenaEndTest, AKnockOutRunsItsTimelineInFramesToTheSave) {
    stageFight();
    knockOut(foe());
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
    EXPECT_TRUE(arena().winFlag());
    EXPECT_EQ(me().skeletonAni()->timeScale(), 0);
    EXPECT_TRUE(arena().lastEff()->visible());
    EXPECT_EQ(playsOf(SoundMgr::SOUND_DIE), 1);
    EXPECT_FALSE(arena().pauseGame());
    int slow = -1, normal = -1, win = -1, saved = -1;
    for (int f = 1; f <= 320 && saved < 0; ++f) {
        frames();
        if (slow < 0 && arena().speedMul() == InArena::DIE_SPEED_MUL) slow = f;
        if (slow >= 0 && normal < 0 && arena().speedMul() == 1) normal = f;
        if (win < 0 && playsOf(SoundMgr::SOUND_BOSS_CLEAR) == 1) win = f;
        if (sentOf("save_stage_battle") == 1) saved = f;
    }
    EXPECT_EQ(slow, 30);
    EXPECT_EQ(normal, 150);
    EXPECT_EQ(win, 150);
    EXPECT_EQ(arena().centerTxt()->word()->currentFrame(), ACenterTxt::TXT_WIN);
    EXPECT_EQ(saved, 300);
    EXPECT_TRUE(arena().saveWaiting());
    EXPECT_FALSE(arena().resultInter()->visible());
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(arena().resultInter()->visible());
    EXPECT_FALSE(arena().saveWaiting());
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
}

// The first win of a stage goes to the server with its clear; the device marks the clear, the
// stage map's unlock animation and the quests only once the server took the save.
TEST_F(InArenaEndTest, AFirstClearIsWrittenOnlyOnceTheServerTookTheSave) {
    DataMgr& data = DataMgr::getInstance();
    const int vip = data.getDuziVip();
    stageFight();
    knockOut(foe());
    frames(300);
    const nlohmann::ordered_json save = lastSave("save_stage_battle");
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save["stage"], "1000000000000000");
    EXPECT_GT(save["dvip"].get<int>(), vip);
    EXPECT_EQ(data.getStageClear("A", 0), "0");
    EXPECT_EQ(ArenaMgr::getInstance().stageAniBg(), "");
    carry();
    EXPECT_EQ(data.getStageClear("A", 0), "1");
    EXPECT_EQ(ArenaMgr::getInstance().stageAniBg(), "A");
    EXPECT_TRUE(arena().resultInter()->visible());
}

TEST_F(InArenaEndTest, ARefusedSaveLeavesTheClearUnwrittenAndOffersTheTitle) {
    DataMgr& data = DataMgr::getInstance();
    stageFight();
    knockOut(foe());
    frames(300);
    ASSERT_EQ(sentOf("save_stage_battle"), 1);
    answer("E9101");
    EXPECT_EQ(shown(), "network_err_intro");
    EXPECT_EQ(data.getStageClear("A", 0), "0");
    EXPECT_EQ(ArenaMgr::getInstance().stageAniBg(), "");
    EXPECT_FALSE(arena().resultInter()->visible());
}

// A lost save strands no one: the message's OK sends the same save again, nothing earned is lost
// and the screen moves on only once the server answered.
TEST_F(InArenaEndTest, ASaveLostInTransportGoesAgainFromTheMessage) {
    stageFight();
    knockOut(foe());
    frames(300);
    const ArenaMgr& state = ArenaMgr::getInstance();
    const int gold = state.getRewardGold();
    const int exp = state.getRewardExp();
    const nlohmann::ordered_json first = lastSave("save_stage_battle");
    failTransport();
    EXPECT_EQ(shown(), "network_err_continue");
    EXPECT_FALSE(busy());
    frames(120);
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
    EXPECT_FALSE(arena().resultInter()->visible());
    EXPECT_TRUE(arena().saveWaiting());
    EXPECT_EQ(sentOf("save_stage_battle"), 1);
    settle();
    pressOk();
    EXPECT_EQ(shown(), "");
    ASSERT_EQ(sentOf("save_stage_battle"), 2);
    EXPECT_EQ(lastSave("save_stage_battle"), first);
    EXPECT_EQ(state.getRewardGold(), gold);
    EXPECT_EQ(state.getRewardExp(), exp);
    EXPECT_EQ(DataMgr::getInstance().getStageClear("A", 0), "0");
    carry();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(arena().resultInter()->visible());
    EXPECT_EQ(DataMgr::getInstance().getStageClear("A", 0), "1");
    EXPECT_GE(DataMgr::getInstance().getGold(), gold);
    // The message of another action's lost request sends no save.
    const int saves = sentOf("save_stage_battle");
    box().init("network_err_continue");
    settle();
    pressOk();
    EXPECT_EQ(sentOf("save_stage_battle"), saves);
}

// Leaving at any point of the end sequence ends it there; a reply that comes later does nothing.
TEST_F(InArenaEndTest, LeavingAtEachPointOfTheEndSequenceEndsIt) {
    for (const int at : {0, 1, 29, 30, 31, 149, 150, 299, 300, 301}) {
        SCOPED_TRACE(at);
        stageFight();
        knockOut(foe());
        frames(at);
        const bool sent = sentOf("save_stage_battle") > 0;
        arena().disposeTemporarily();
        EXPECT_FALSE(arena().isDrawn());
        frames(360);
        EXPECT_EQ(sentOf("save_stage_battle") > 0, sent);
        // A late answer writes the server's totals but opens nothing on a screen that is gone.
        carry();
        EXPECT_FALSE(arena().isDrawn());
        EXPECT_EQ(arena().resultInter(), nullptr);
        fake().clearRecord();
        box().destroy();
        mNow += 20;
    }
}

// A winning challenge frees the opponent's actors; nothing keeps them, and the frame loop runs on
// through the result panel and the next pre-battle screen.
TEST_F(InArenaEndTest, ARematchFreesTheOpponentWhileTheFrameLoopRuns) {
    arenaFight();
    knockOut(foe());
    ASSERT_EQ(arena().playStatus(), InArena::PLAY_DIE_CHANGE);
    ASSERT_TRUE(framesUntil([this] { return arena().playStatus() == InArena::PLAY_BATTLE; }, 120));
    frames(60);
    knockOut(foe());
    ASSERT_EQ(arena().playStatus(), InArena::PLAY_END);
    frames(300);
    carry();
    ASSERT_TRUE(arena().resultInter()->visible());
    std::vector<std::weak_ptr<DuziAni>> opponents(arena().vEnDuzi().begin(), arena().vEnDuzi().end());
    ASSERT_EQ(opponents.size(), 2u);

    pressRematch();
    for (const auto& gone : opponents) EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(arena().vEnDuzi().empty());
    EXPECT_EQ(arena().getEnDuzi(), nullptr);
    EXPECT_EQ(arena().objSp()->enDuzi(), nullptr);
    EXPECT_TRUE(arena().enDuziShotSp()->vMoveBullet().empty());
    for (int slot : {0, 1}) {
        EXPECT_EQ(arena().enWeaEffSp()->duziDashWeaEff(slot), nullptr) << slot;
        EXPECT_EQ(arena().enWeaEffSp()->duziSuperWeaEff(slot), nullptr) << slot;
    }
    EXPECT_TRUE(AniMgr::getInstance().enDuziCache().empty());
    EXPECT_FALSE(arena().resultInter()->visible());
    EXPECT_TRUE(arena().readyInter()->isOpen());
    EXPECT_TRUE(arena().frameHandlerAttached());
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_END);
    frames(240);

    // The next opponent brings new actors and the fight starts again on the same screen.
    mNow += 20;
    arenaFight();
    ASSERT_EQ(arena().vEnDuzi().size(), 2u);
    EXPECT_EQ(arena().playStatus(), InArena::PLAY_BATTLE);
    frames(120);
}

// A stage rematch keeps both actors and sets them up again.
TEST_F(InArenaEndTest, AStageRematchReusesItsActors) {
    stageFight();
    DuziAni* mine = arena().getMyDuzi();
    knockOut(me());
    EXPECT_FALSE(arena().winFlag());
    frames(300);
    carry();
    ASSERT_TRUE(arena().resultInter()->visible());
    EXPECT_EQ(playsOf(SoundMgr::SOUND_GAMEOVER), 1);
    pressRematch();
    EXPECT_TRUE(arena().readyInter()->isOpen());
    arena().readyInter()->readyBattle();
    ASSERT_TRUE(framesUntil([this] { return arena().playStatus() == InArena::PLAY_BATTLE; }));
    EXPECT_EQ(arena().getMyDuzi(), mine);
    EXPECT_GT(arena().getMyDuzi()->sta(), 0);
    EXPECT_EQ(arena().duziSp()->numChildren(), 2);
}

}  // namespace
