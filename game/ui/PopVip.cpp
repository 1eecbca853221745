#include "ui/PopVip.hpp"

#include "Game.hpp"
#include "objects/InterBg.hpp"

PopVip::PopVip(Game& game) : mGame(game) {
    setVisible(false);
}

void PopVip::init() {
    setVisible(true);
    reinitBg();
}

void PopVip::destroy() {
    setVisible(false);
}

void PopVip::reinitBg() {
    mGame.getInterBg()->lendTo(*this, 0);
}
