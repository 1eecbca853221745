#include "ui/ArenaReseltInter.hpp"

#include "gameManager/ArenaMgr.hpp"
#include "screens/InArena.hpp"

ArenaReseltInter::ArenaReseltInter(InArena& arena, Game& game) : mArena(arena), mGame(game) {
    setVisible(false);
}

void ArenaReseltInter::init() {
    mArmed = true;
    setVisible(true);
}

void ArenaReseltInter::hide() {
    mArmed = false;
    setVisible(false);
}

void ArenaReseltInter::clickRematch() {
    if (mArmed) mArena.reinitArena();
}

void ArenaReseltInter::clickMain() {
    if (mArmed) mArena.gotoGame();
}

void ArenaReseltInter::clickStage() {
    // An arena battle has no stage map to go back to.
    if (mArmed && !ArenaMgr::getInstance().isArenaBattle()) mArena.gotoSelectStage();
}
