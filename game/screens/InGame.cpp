#include "screens/InGame.hpp"

#include "Game.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"

InGame::InGame(Game& game) : mGame(game) {
    setVisible(false);
}

void InGame::initialize() {
    // The screen has nothing of its own to draw yet, so it is ready at once.
    mDrawn = true;
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_BASE);
    setVisible(true);
}

void InGame::disposeTemporarily() {
    setVisible(false);
    platform::Tween::killOwnedBy(this);
    SoundMgr::getInstance().stopAll();
    removeChildren(0, -1, true);
    mNowInter.clear();
    mQuestNewMark = false;
    mInterfaceShown = false;
    mInputArmed = false;
    mDrawn = false;
}

namespace {
constexpr double INPUT_DELAY = 0.5;
}

void InGame::showInterface() {
    if (mInterfaceShown || !mDrawn || mGame.getNowScreen() != "Game") return;
    mInterfaceShown = true;
    setInterface(INTER_MAIN);
    platform::Tween::delayedCall(
        INPUT_DELAY, [this] { mInputArmed = true; }, this);
}

void InGame::setInterface(const std::string& inter, const std::string& argument) {
    (void)argument;
    if (inter == mNowInter) return;
    mNowInter = inter;
}

void InGame::updateQuestNewMark() {
    if (!mDrawn) return;
    mQuestNewMark = QuestMgr::getInstance().chkClear();
}

void InGame::updateMailNewMark() {
    if (!mDrawn) return;
    mMailNewMark = !BoardMgr::getInstance().getMailData().empty();
}

void InGame::updateFreeNewMark() {
    if (!mDrawn) return;
    mFreeNewMark = DataMgr::getInstance().getVideoCash();
}
