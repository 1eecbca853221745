#include "screens/InArena.hpp"

#include "Game.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"

InArena::InArena(Game& game) : mGame(game) {
    setVisible(false);
}

void InArena::initialize() {
    // The screen has nothing of its own to draw yet, so it is ready at once.
    mDrawn = true;
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    setVisible(true);
}

void InArena::disposeTemporarily() {
    setVisible(false);
    platform::Tween::killOwnedBy(this);
    SoundMgr::getInstance().stopAll();
    // Leaving the battle screen ends the arena winning streak.
    ArenaMgr::getInstance().resetWinning();
    removeChildren(0, -1, true);
    mDrawn = false;
}
