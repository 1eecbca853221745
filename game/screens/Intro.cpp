#include "screens/Intro.hpp"

#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"

Intro::Intro(Game& game) : mGame(game) {
    setVisible(false);
}

void Intro::initialize() {
    mDrawn = true;
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_INTRO);
    setVisible(true);
}

void Intro::disposeTemporarily() {
    setVisible(false);
    platform::Tween::killOwnedBy(this);
    removeChildren(0, -1, true);
    mDrawn = false;
}
