#include "ui/PopSetup.hpp"

#include "Game.hpp"
#include "objects/InterBg.hpp"

PopSetup::PopSetup(Game& game) : mGame(game) {
    setVisible(false);
}

void PopSetup::init() {
    setVisible(true);
    reinitBg();
}

void PopSetup::destroy() {
    setVisible(false);
}

void PopSetup::reinitBg() {
    mGame.getInterBg()->lendTo(*this, 0);
}
