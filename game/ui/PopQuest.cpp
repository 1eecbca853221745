#include "ui/PopQuest.hpp"

#include "platform/animation/Tween.hpp"

PopQuest::PopQuest(Game& game) : mGame(game) {
    setVisible(false);
}

void PopQuest::init() {
    mDrawn = true;
    setVisible(true);
}

void PopQuest::destroy() {
    if (mDrawn) {
        platform::Tween::killOwnedBy(this);
        removeChildren(0, -1, true);
        mDrawn = false;
    }
    setVisible(false);
}
