// The battle screen's result panel and what its buttons lead to: the save's acceptance, the
// rematch and the ways off the screen.
#include "events/NavigationEvent.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"

void InArena::afterSaveBattle() {
    // A reply that comes after the screen was left opens nothing.
    if (!isDraw) return;
    mSaveWaiting = false;
    const ArenaMgr& state = ArenaMgr::getInstance();
    if (!state.isArenaBattle() && mWinFlag) {
        QuestMgr& quests = QuestMgr::getInstance();
        if (mFirstClear) {
            DataMgr::getInstance().setStageClear(state.bgType(), state.difficulty(),
                                                 std::string(1, DataMgr::STAGE_CLEAR));
            ArenaMgr::getInstance().initClearAni(state.bgType(), state.difficulty());
            quests.chkQuest(QuestMgr::QUEST_STAGE, 0, true);
        }
        quests.chkQuest(QuestMgr::QUEST_DAY_STAGE, 0, true);
    }
    mFirstClear = false;
    mResultInter->init();
}

void InArena::gotoGame() {
    if (mResultInter) mResultInter->hide();
    NavigationEvent event = NavigationEvent::changeScreen("arenaToGame");
    dispatchEvent(event);
}

void InArena::gotoSelectStage() {
    if (mResultInter) mResultInter->hide();
    NavigationEvent event = NavigationEvent::changeScreen("arenaToStage");
    dispatchEvent(event);
}

void InArena::reinitArena() {
    if (!isDraw) return;
    if (ArenaMgr::getInstance().isArenaBattle()) dropEnemies();
    mResultInter->hide();
    mReadyInter->init();
    mMyWeaEffSp->destroyEff();
    mEnWeaEffSp->destroyEff();
    ArenaMgr::getInstance().reinitArenaData();
}

// The next opponent brings new actors: nothing may keep the freed ones.
void InArena::dropEnemies() {
    for (const auto& f : mVEnDuzi) f->removeFromParent(false);
    mVEnDuzi.clear();
    mEnDuzi = nullptr;
    mObjSp->setEnDuzi(nullptr);
    mTopInter->init(mBType, mVMyDuzi, mVEnDuzi);
    AniMgr::getInstance().removeEnDuzi();
}

void InArena::centerTxtAni(int kind) {
    if (mCenterTxt) mCenterTxt->init(kind);
}
