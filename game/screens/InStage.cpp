#include "screens/InStage.hpp"

#include "Game.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"

InStage::InStage(Game& game) : mGame(game) {
    setVisible(false);
}

void InStage::initialize() {
    // The screen has nothing of its own to draw yet, so it is ready at once.
    mDrawn = true;
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_STAGE0);
    setVisible(true);
}

void InStage::disposeTemporarily() {
    setVisible(false);
    platform::Tween::killOwnedBy(this);
    SoundMgr::getInstance().stopAll();
    removeChildren(0, -1, true);
    mDrawn = false;
}
