// The battle screen's drawing, set-up and lifecycle on the real root, managers and actors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/BattleTestEnv.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "objects/arena/GroundSp.hpp"
#include "objects/arena/ShakeAllSp.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaPauseInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "ui/InterLoading.hpp"

namespace {

class InArenaTest : public BattleTestEnv {
  protected:
    const std::string& overlayText() { return game().interLoading()->loadingStr(); }

    std::vector<const platform::DisplayObject*> children(const platform::DisplayObjectContainer& c) {
        std::vector<const platform::DisplayObject*> out;
        for (int i = 0; i < c.numChildren(); ++i) out.push_back(c.getChildAt(i));
        return out;
    }
};

// Eight steps 0.1 s apart, each reporting before it makes its objects; no "50%".
TEST_F(InArenaTest, DrawsInEightStepsReportingEachToTheOverlay) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
    arena().initialize();
    EXPECT_EQ(overlayText(), "10%");
    EXPECT_FALSE(arena().isDrawn());
    EXPECT_FALSE(arena().visible());
    std::vector<std::pair<int, std::string>> reports{{0, overlayText()}};
    for (int f = 1; f <= 60; ++f) {
        const std::string before = overlayText();
        frames();
        if (overlayText() != before) reports.emplace_back(f, overlayText());
    }
    // A step of 0.1 s ends on the sixth frame after the one it was scheduled in.
    EXPECT_EQ(reports, (std::vector<std::pair<int, std::string>>{{0, "10%"},
                                                                 {6, "20%"},
                                                                 {12, "30%"},
                                                                 {18, "40%"},
                                                                 {24, "60%"},
                                                                 {30, "70%"},
                                                                 {36, "80%"},
                                                                 {42, "100%"}}));
    EXPECT_TRUE(arena().isDrawn());
    EXPECT_TRUE(arena().visible());
    // The pre-battle screen is open over the hidden battle world and bars.
    EXPECT_TRUE(arena().readyInter()->isOpen());
    EXPECT_FALSE(arena().shakeobjSp()->visible());
    EXPECT_FALSE(arena().topInter()->visible());
    EXPECT_FALSE(arena().botInter()->visible());

    // Bottom to top, on the screen and inside the world.
    EXPECT_EQ(children(arena()),
              (std::vector<const platform::DisplayObject*>{
                  arena().shakeobjSp(), arena().exSkillMask(), &arena().myComboObj(), &arena().enComboObj(),
                  arena().mySpCharImg(), arena().enSpCharImg(), arena().botInter(), arena().topInter(),
                  arena().resultInter(), arena().readyInter(), arena().centerTxt(), arena().topQd(),
                  arena().lastEff(), arena().pauseInter()}));
    EXPECT_EQ(children(*arena().objSp()),
              (std::vector<const platform::DisplayObject*>{
                  arena().bgObj(), arena().bgMk(), arena().groundSp(), arena().powerEffAni(),
                  arena().duziSp(), arena().myDuziShotSp(), arena().enDuziShotSp(), arena().myDuziEffSp(),
                  arena().enDuziEffSp(), arena().myWeaEffSp(), arena().enWeaEffSp(), arena().damageSpObj()}));
    EXPECT_EQ(arena().shakeobjSp()->x(), InArena::CENTER_PX());
    EXPECT_EQ(arena().shakeobjSp()->y(), InArena::CENTER_PY);
    EXPECT_EQ(arena().enDuziEffSp()->scaleX(), -1);
    EXPECT_EQ(arena().enSpCharImg()->scaleX(), -1);
    // The dark mask covers the screen with room to shake: its corner is the screen's, less (60, 10).
    EXPECT_EQ(arena().bgMk()->alpha(), 0);
    EXPECT_FALSE(arena().bgMk()->touchable());
    const platform::Point corner = arena().objSp()->globalToLocal(arena().localToGlobal({0, 0}));
    EXPECT_DOUBLE_EQ(arena().bgMk()->x(), corner.x - 60);
    EXPECT_DOUBLE_EQ(arena().bgMk()->y(), corner.y - 10);
    // A stage battle shows its stage at once.
    EXPECT_EQ(arena().bgObj()->bgType(), ArenaMgr::getInstance().bgType());
    EXPECT_FALSE(arena().frameHandlerAttached());
}

TEST_F(InArenaTest, AShownScreenDrawsItselfAgainAfterItWasLeft) {
    enter();
    arena().disposeTemporarily();
    EXPECT_FALSE(arena().isDrawn());
    EXPECT_FALSE(arena().visible());
    EXPECT_EQ(arena().numChildren(), 0);
    EXPECT_EQ(arena().shakeobjSp(), nullptr);
    arena().initialize();
    EXPECT_EQ(overlayText(), "10%");
    EXPECT_TRUE(framesUntil([this] { return arena().isDrawn(); }, 60));
    EXPECT_NE(arena().shakeobjSp(), nullptr);
}

// The set-up in its order: fighters faced, scaled and placed, the player's side in front, every
// battle value back to its start, READY, and the fight 2 s later.
TEST_F(InArenaTest, TheSetUpStartsEveryBattleFromTheSamePlace) {
    for (const bool arenaBattle : {false, true}) {
        SCOPED_TRACE(arenaBattle ? "arena" : "stage");
        BuffMgr::getInstance().setShopBuff(BuffMgr::SHOP_BUFF_DEF, BuffMgr::BUFF_IN_USE);
        if (arenaBattle)
            battle({team("D0001"), team("D0002")}, {team("D0003"), team("D0004")}, 400, false);
        else
            battle({team("D0001")}, {team("D0002")}, 400, false);
        EXPECT_EQ(arena().playStatus(), InArena::PLAY_READY);
        EXPECT_EQ(arena().duziCnt(), arenaBattle ? 2 : 1);
        const auto& my = arena().vMyDuzi();
        const auto& en = arena().vEnDuzi();
        std::vector<const platform::DisplayObject*> order;
        if (arenaBattle)
            order = {en[0].get(), en[1].get(), my[0].get(), my[1].get()};
        else
            order = {my[0].get(), en[0].get()};
        EXPECT_EQ(children(*arena().duziSp()), order);
        for (std::size_t k = 0; k < my.size(); ++k) {
            EXPECT_EQ(my[k]->dir(), 1);
            EXPECT_EQ(en[k]->dir(), -1);
            EXPECT_EQ(my[k]->nscale(), InArena::ARENA_DUZI_SCALE);
            EXPECT_EQ(my[k]->idx(), static_cast<int>(k));
            EXPECT_EQ(en[k]->idx(), static_cast<int>(k));
            const int status = k == 0 ? DuziAni::ARENA_STATUS_ACTIVE : DuziAni::ARENA_STATUS_DEACTIVE;
            EXPECT_EQ(my[k]->arenaStatus(), status);
            EXPECT_EQ(en[k]->arenaStatus(), status);
            EXPECT_TRUE(my[k]->myFlag());
            EXPECT_TRUE(en[k]->autoFlag());
        }
        EXPECT_EQ(arena().getMyDuzi(), my[0].get());
        EXPECT_EQ(arena().getEnDuzi(), en[0].get());
        // The world knows the fighters in play; the layers know their side's fighters.
        EXPECT_EQ(arena().objSp()->myDuzi().get(), my[0].get());
        EXPECT_EQ(arena().objSp()->enDuzi().get(), en[0].get());
        // The shot pools are built for the side's codes; the Brachiosaurus' meteor for its slot.
        EXPECT_EQ(arena().myDuziShotSp()->vBulletType()[0], my[0]->duziCode());
        EXPECT_EQ(arena().enDuziShotSp()->vBulletType()[0], en[0]->duziCode());
        EXPECT_EQ(arena().myDuziShotSp()->hasPartnerPool(), arenaBattle);
        EXPECT_EQ(arena().myDuziShotSp()->vBulletType()[1], arenaBattle ? my[1]->duziCode() : "");
        const auto& meteor = arena().enWeaEffSp()->duziDashWeaEff(0);
        EXPECT_EQ(meteor != nullptr, arenaBattle);
        if (meteor) {
            EXPECT_EQ(meteor->kind(), "D0003");
        }
        EXPECT_EQ(arena().myWeaEffSp()->duziDashWeaEff(0), nullptr);
        // Every battle starts at zoom 1.2, the world at x 0, no pause, speed 1, empty gauges.
        EXPECT_DOUBLE_EQ(arena().shakeobjSp()->scaleX(), ShakeAllSp::DEFAULT_ZOOM);
        EXPECT_EQ(arena().objSp()->x(), 0);
        EXPECT_EQ(arena().mySuperPauseT(), 0);
        EXPECT_EQ(arena().enSuperPauseT(), 0);
        EXPECT_EQ(arena().speedMul(), 1);
        EXPECT_FALSE(arena().pauseFlag());
        EXPECT_FALSE(arena().winFlag());
        EXPECT_FALSE(arena().botInter()->powerOn());
        EXPECT_EQ(arena().botInter()->powerBar(), 0);
        EXPECT_EQ(ArenaMgr::getInstance().myDuziPower(), 0);
        EXPECT_EQ(arena().mySpCharImg()->x(), -400);
        EXPECT_EQ(arena().enSpCharImg()->x(), StageMetrics::STAGE_WIDTH() + 400);
        // The buff went into the fighter and is spent with this battle.
        EXPECT_EQ(BuffMgr::getInstance().getShopBuff(BuffMgr::SHOP_BUFF_DEF), BuffMgr::BUFF_DEACTIVE);
        EXPECT_EQ(my[0]->def(), 11);
        EXPECT_TRUE(arena().centerTxt()->visible());
        EXPECT_TRUE(arena().frameHandlerAttached());
        EXPECT_FALSE(arena().readyInter()->visible());
        EXPECT_TRUE(arena().shakeobjSp()->visible());
        EXPECT_TRUE(arena().topInter()->visible());
        // The white fade clears in 0.3 s; the fight starts 2 s after the set-up.
        frames(119);
        EXPECT_EQ(arena().topQd()->alpha(), 0);
        EXPECT_EQ(arena().playStatus(), InArena::PLAY_READY);
        frames();
        EXPECT_EQ(arena().playStatus(), InArena::PLAY_BATTLE);
        // An arena enemy waits out its switch cool-down from the start.
        EXPECT_EQ(ArenaMgr::getInstance().vEnDuziT()[ArenaMgr::SKILL_CHANGE] > 0, arenaBattle);
    }
}

// The hand-over from the VS intro: white in 0.3 s, the pre-battle screen gone at 0.6 s, the
// set-up at 0.7 s; a stage battle's VS intro starts 0.3 s after Start Battle.
TEST_F(InArenaTest, TheRoadFromStartBattleToTheFightInFrames) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
    enter();
    arena().readyInter()->readyBattle();
    int f = 0;
    int handOver = -1, hidden = -1, setUp = -1, fight = -1;
    while (f < 600 && fight < 0) {
        frames();
        ++f;
        if (handOver < 0 && arena().topQd()->alpha() > 0) handOver = f;
        if (hidden < 0 && !arena().readyInter()->visible()) hidden = f;
        if (setUp < 0 && arena().getMyDuzi()) setUp = f;
        if (arena().playStatus() == InArena::PLAY_BATTLE && arena().getMyDuzi()) fight = f;
    }
    // 0.3 s + 4 s to the hand-over; its fade shows from the frame after.
    EXPECT_EQ(handOver, 18 + 240 + 1);
    EXPECT_EQ(hidden, 18 + 240 + 36);
    EXPECT_EQ(setUp, 18 + 240 + 42);
    EXPECT_EQ(fight, 18 + 240 + 42 + 120);
}

// A video's free buff: one of those not yet free, at random; with all three free nothing more.
TEST_F(InArenaTest, AFreeBuffIsOneNotYetFreeChosenAtRandom) {
    ArenaMgr::getInstance().initArena(ArenaMgr::BTYPE_1ON1);
    enter();
    BuffMgr& buffs = BuffMgr::getInstance();
    buffs.setShopBuff(BuffMgr::SHOP_BUFF_ATT, BuffMgr::BUFF_ACTIVE);
    buffs.setShopBuff(BuffMgr::SHOP_BUFF_DEF, BuffMgr::BUFF_IN_USE);
    struct Case {
        double draw;
        int granted;
    };
    // The open ones are attack (chosen, unpaid) and HP.
    for (const Case& c : {Case{0.0, BuffMgr::SHOP_BUFF_ATT}, Case{0.0, BuffMgr::SHOP_BUFF_STA}}) {
        platform::Random::gameplay().script({c.draw});
        const int sounds = playsOf(SoundMgr::SOUND_STAGE_BTN);
        arena().addFreeBuff();
        EXPECT_EQ(buffs.getShopBuff(c.granted), BuffMgr::BUFF_IN_USE);
        EXPECT_EQ(playsOf(SoundMgr::SOUND_STAGE_BTN), sounds + 1);
    }
    EXPECT_EQ(platform::Random::gameplay().scriptedLeft(), 0u);
    // All three free: no draw, but the sound and the refresh all the same.
    arena().addFreeBuff();
    EXPECT_EQ(playsOf(SoundMgr::SOUND_STAGE_BTN), 3);
    // A video that closes after the screen was left grants nothing.
    arena().disposeTemporarily();
    for (int buff : {BuffMgr::SHOP_BUFF_ATT, BuffMgr::SHOP_BUFF_DEF, BuffMgr::SHOP_BUFF_STA})
        buffs.setShopBuff(buff, BuffMgr::BUFF_DEACTIVE);
    arena().addFreeBuff();
    EXPECT_EQ(buffs.getShopBuff(BuffMgr::SHOP_BUFF_ATT), BuffMgr::BUFF_DEACTIVE);
}

// Leaving by any way ends the winning streak, frees the fighters and everything scheduled.
TEST_F(InArenaTest, LeavingFreesTheFightersAndEndsTheStreak) {
    battle({team("D0001"), team("D0002")}, {team("D0003"), team("D0004")});
    // A won arena battle carries the streak into the next one.
    ArenaMgr::getInstance().calcArenaReward(true);
    ASSERT_GT(ArenaMgr::getInstance().winninNum(), 0);
    arena().disposeTemporarily();
    EXPECT_EQ(ArenaMgr::getInstance().winninNum(), 0);
    EXPECT_TRUE(AniMgr::getInstance().myDuziCache().empty());
    EXPECT_TRUE(AniMgr::getInstance().enDuziCache().empty());
    EXPECT_EQ(arena().getMyDuzi(), nullptr);
    EXPECT_FALSE(arena().frameHandlerAttached());
    EXPECT_FALSE(platform::Tween::isTweening(&arena()));
    EXPECT_GE(stopAlls(), 1);
    frames(400);
    EXPECT_FALSE(arena().isDrawn());
}

}  // namespace
