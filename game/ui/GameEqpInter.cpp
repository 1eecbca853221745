#include "ui/GameEqpInter.hpp"

#include "gameManager/EqpMgr.hpp"

GameEqpInter::GameEqpInter(InGame& inGame, Game& game) : mInGame(inGame), mGame(game) {
    setVisible(false);
}

void GameEqpInter::readList() {
    const EqpMgr& eqp = EqpMgr::getInstance();
    mItemCount = static_cast<int>(eqp.getEqpDataAll().size());
    mSlotStr = eqp.getSlotStr();
}

void GameEqpInter::init() {
    mShown = true;
    readList();
    setVisible(true);
}

void GameEqpInter::hide(bool) {
    mShown = false;
    setVisible(false);
}

void GameEqpInter::destroy() {
    hide(false);
    removeChildren(0, -1, true);
}

void GameEqpInter::sellDuziEqp() {
    readList();
}

void GameEqpInter::removeDuziEqp() {
    readList();
}

void GameEqpInter::afterExSlot() {
    readList();
}

void GameEqpInter::afterUpgEqp() {
    readList();
}
