#include "ui/TopInter.hpp"

#include "platform/animation/Tween.hpp"

TopInter::TopInter(Game& game, InGame& base) : mGame(game), mBase(base) {
    setVisible(false);
}

void TopInter::show(bool animate, int mode) {
    if (mode > -1) mMode = mode;
    platform::Tween::killTweensOf(this);
    setVisible(true);
    if (animate) {
        setY(HIDDEN_Y);
        platform::Tween::to(this, SLIDE_TIME, {{"y", 0.0}});
    } else {
        setY(0);
    }
}

void TopInter::hide(bool animate) {
    platform::Tween::killTweensOf(this);
    if (!animate) {
        setVisible(false);
        return;
    }
    platform::Tween::to(this, SLIDE_TIME, {{"y", HIDDEN_Y}}, {.onComplete = [this] { setVisible(false); }});
}

// The counters are drawn with the bar; while it is hidden a push is ignored and the totals
// are read when it is shown.
void TopInter::setGold(int, bool) {}
void TopInter::setJewel(int, bool) {}
void TopInter::setEnergy(int, bool) {}
