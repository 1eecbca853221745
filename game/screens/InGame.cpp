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

void InGame::buyAfterEqp(const std::string& buyType, const std::vector<int>& idxList) {
    mPurchaseCalls.push_back({"buyAfterEqp", {buyType}, idxList});
}

void InGame::sellDuziEqp() {
    mPurchaseCalls.push_back({"sellDuziEqp", {}, {}});
}

void InGame::afterUpgEqp(const std::string& succMode, int upgIdx, int upgExp,
                         const std::vector<int>& matIdxList) {
    std::vector<int> values{upgIdx, upgExp};
    values.insert(values.end(), matIdxList.begin(), matIdxList.end());
    mPurchaseCalls.push_back({"afterUpgEqp", {succMode}, std::move(values)});
}

void InGame::afterExSlot(const std::string& slotType) {
    mPurchaseCalls.push_back({"afterExSlot", {slotType}, {}});
}

void InGame::afterOpenBox(int upGold, int upEnergy, int upJewel, int upGe, int upEe, const std::string& flag,
                          const std::string& boxType) {
    mPurchaseCalls.push_back({"afterOpenBox", {flag, boxType}, {upGold, upEnergy, upJewel, upGe, upEe}});
}

void InGame::afterUpgDuzi(int slot, int level) {
    mPurchaseCalls.push_back({"afterUpgDuzi", {}, {slot, level}});
}

void InGame::afterUpgSkill(int slot, int level) {
    mPurchaseCalls.push_back({"afterUpgSkill", {}, {slot, level}});
}

void InGame::afterUpgPower(int slot, int level) {
    mPurchaseCalls.push_back({"afterUpgPower", {}, {slot, level}});
}
