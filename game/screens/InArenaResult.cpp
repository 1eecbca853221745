// The battle screen's result panel and what its buttons lead to.
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "util/StageMetrics.hpp"

void InArena::drawResult() {
    if (mResultInter) return;
    mResultInter = std::make_shared<ArenaReseltInter>(*this, mGame);
    mResultInter->setPosition(StageMetrics::STAGE_CENTER_X(), 240);
    addChild(mResultInter);
    // The banner lies above the panels: TIER UP shows over the result.
    mCenterTxt = std::make_shared<ACenterTxt>();
    mCenterTxt->setPosition(StageMetrics::STAGE_CENTER_X(), 240);
    addChild(mCenterTxt);
}

void InArena::disposeResult() {
    if (mResultInter) mResultInter->destroy();
    if (mCenterTxt) mCenterTxt->destroy();
    mResultInter.reset();
    mCenterTxt.reset();
}

void InArena::afterSaveBattle() {
    ++mSaveBattleCount;
    if (mResultInter) mResultInter->init();
}

void InArena::centerTxtAni(int kind) {
    if (mCenterTxt) mCenterTxt->init(kind);
}

void InArena::reinitArena() {
    if (ArenaMgr::getInstance().isArenaBattle()) {
        for (const auto& fighter : mVEnDuzi) fighter->removeFromParent(false);
        mVEnDuzi.clear();
        mEnDuzi = nullptr;
        AniMgr::getInstance().removeEnDuzi();
    }
    if (mResultInter) mResultInter->hide();
    ArenaMgr::getInstance().reinitArenaData();
    // The next fight starts from the pre-battle screen again (a new search in the arena).
    openReadyInter();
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
