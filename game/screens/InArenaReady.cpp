// The battle screen's side of the pre-battle screen: making and freeing it, the free buff a
// video pays, the answers that let the battle start and the hand-over into the fight.
#include <vector>

#include "Game.hpp"
#include "gameManager/BuffMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaTopInter.hpp"

void InArena::drawReadyInter() {
    if (mReadyInter) return;
    mReadyInter = std::make_shared<ArenaReadyInter>(*this, mGame);
    addChild(mReadyInter);
}

void InArena::destroyReadyInter() {
    if (!mReadyInter) return;
    mReadyInter->destroy();
    mReadyInter->removeFromParent(true);
    mReadyInter.reset();
    mBattleScreenVisible = true;
}

void InArena::openReadyInter() {
    if (!mReadyInter) return;
    // Over the world, the bars and the result panel; only the centre banner lies above it.
    if (mReadyInter->parent() == this) setChildIndex(mReadyInter.get(), numChildren() - 1);
    if (centerTxt() && centerTxt()->parent() == this) setChildIndex(centerTxt(), numChildren() - 1);
    mReadyInter->init();
}

void InArena::visibleBattleScreen(bool visible) {
    mBattleScreenVisible = visible;
    if (mDuziSp) mDuziSp->setVisible(visible);
    // The bars come back with the fight's set-up, which fills them first.
    if (!visible) {
        if (mArenaTopInter) mArenaTopInter->setVisible(false);
        if (mArenaBotInter) mArenaBotInter->setVisible(false);
    }
}

void InArena::readyArena() {
    ++mReadyArenaCount;
    platform::Tween::delayedCall(
        READY_HIDE_T,
        [this] {
            if (mReadyInter) mReadyInter->hide();
        },
        this);
}

void InArena::afterSearchStartBattle() {
    ++mStartBattleCount;
    // An answer the pre-battle screen no longer waits for (it was left, or it is a new visit's
    // screen) starts nothing.
    if (mReadyInter && mReadyInter->isOpen() && mReadyInter->awaitingReply()) mReadyInter->readyBattle();
}

void InArena::addFreeBuff() {
    ++mFreeBuffs;
    if (!mReadyInter || !mReadyInter->isOpen()) return;
    BuffMgr& buffs = BuffMgr::getInstance();
    // A chosen but unpaid buff may become the free one; it is then not charged.
    std::vector<int> grantable;
    for (int type = 0; type < BuffMgr::SHOP_BUFF_NUM; ++type)
        if (buffs.getShopBuff(type) != BuffMgr::BUFF_IN_USE) grantable.push_back(type);
    if (!grantable.empty()) {
        auto pick = static_cast<std::size_t>(platform::Random::gameplay().next() *
                                             static_cast<double>(grantable.size()));
        if (pick >= grantable.size()) pick = grantable.size() - 1;
        buffs.setShopBuff(grantable[pick], BuffMgr::BUFF_IN_USE);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_STAGE_BTN);
    mReadyInter->updateBuffBtn();
}
