#include "screens/InSelect.hpp"

#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"

InSelect::InSelect(Game& game) : mGame(game) {
    setVisible(false);
}

void InSelect::initialize() {
    // The screen has nothing of its own to draw yet, so it is ready at once.
    mDrawn = true;
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_SELECT);
    setVisible(true);
}

void InSelect::disposeTemporarily() {
    setVisible(false);
    platform::Tween::killOwnedBy(this);
    SoundMgr::getInstance().stopAll();
    removeChildren(0, -1, true);
    mDrawn = false;
}

void InSelect::afterAni() {
    ++mAfterAniCount;
    platform::Tween::delayedCall(
        LEAVE_DELAY,
        [this] {
            NavigationEvent event = NavigationEvent::changeScreen("selectToGame");
            dispatchEvent(event);
        },
        this);
}
