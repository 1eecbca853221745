// A battle's set-up: the hand-over from the pre-battle screen, the fighters taken from the
// animation cache and armed, every layer and bar prepared, and the start two seconds later.
#include <vector>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "objects/arena/GroundSp.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/events/Event.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "util/StageMetrics.hpp"

namespace {

// The super portraits wait this far off screen until the first super.
constexpr double SP_CHAR_PARK = 400;
// A draw below this picks the first battle track: 0.49 plays BGM_BATTLE0, 0.5 plays BGM_BATTLE1.
constexpr double MUSIC_CHANCE = 0.5;

}  // namespace

// Shows or hides the world and both bars together; a layer that does not exist yet is skipped.
void InArena::visibleBattleScreen(bool visible) {
    for (platform::DisplayObject* layer : {static_cast<platform::DisplayObject*>(mShakeobjSp.get()),
                                           static_cast<platform::DisplayObject*>(mBotInter.get()),
                                           static_cast<platform::DisplayObject*>(mTopInter.get())})
        if (layer) layer->setVisible(visible);
}

// The world layer answers for all three, since visibleBattleScreen switches them together. Before
// that layer is made the answer is false.
bool InArena::battleScreenVisible() const {
    return mShakeobjSp && mShakeobjSp->visible();
}

// Fades the cover quad in, hides the pre-battle screen and then runs initArena, which fades the
// cover out again. The steps are separate timers, so their order rests on the READY constants.
void InArena::readyArena() {
    if (!isDraw) return;
    mTopQd->setAlpha(0);
    platform::Tween::to(mTopQd, READY_FADE_T, {{"alpha", 1.0}}, {.owner = this});
    platform::Tween::delayedCall(
        READY_HIDE_T, [this] { mReadyInter->hide(); }, this);
    platform::Tween::delayedCall(
        READY_SETUP_T, [this] { initArena(); }, this);
}

void InArena::afterSearchStartBattle() {
    // A reply that comes after the screen was left, or while no pre-battle screen waits, finds
    // nothing to start.
    if (!isDraw || !visible() || !mReadyInter) return;
    if (mReadyInter->isOpen() && mReadyInter->awaitingReply()) mReadyInter->readyBattle();
}

// Collects both sides in local lists and commits them only when no fighter is missing. On failure
// the members stay as initArena left them, with mDuziCnt at 0, and that is how initArena knows to
// stop.
void InArena::takeFighters() {
    AniMgr& cache = AniMgr::getInstance();
    mBType = ArenaMgr::getInstance().getBType();
    std::vector<std::shared_ptr<DuziAni>> my;
    std::vector<std::shared_ptr<DuziAni>> en;
    if (!ArenaMgr::getInstance().isArenaBattle()) {
        // The computer's dinobot is the player's own actor of that code, pointed at by the partner.
        my = {cache.getNowDuzi()};
        en = {cache.getMySubDuzi()};
    } else {
        const DuziMgr& roster = DuziMgr::getInstance();
        my = {cache.getNowDuzi(), cache.getMySubDuzi()};
        for (int i = 0; i < 2; ++i) {
            const auto record = roster.getEnDuziData(i);
            // An opponent without a record becomes a null entry, which makes the check below give
            // up the whole set-up.
            en.push_back(record ? cache.getEnDuzi(record->duziCode()) : nullptr);
        }
    }
    // The braces copy both lists, so the originals are still whole for the moves that follow.
    for (const auto& list : {my, en})
        for (const auto& f : list)
            if (!f) return;
    mVMyDuzi = std::move(my);
    mVEnDuzi = std::move(en);
    // One count serves both sides, because the lists are built as one against one or two against
    // two.
    mDuziCnt = static_cast<int>(mVMyDuzi.size());
    // Cached actors may still carry the look of an earlier use, so direction, scale and brightness
    // are set anew. The sides get opposite directions, 1 and -1.
    for (const auto& f : mVMyDuzi) {
        f->setDir(1);
        f->setNscale(ARENA_DUZI_SCALE);
        f->setBrightnese(1);
    }
    for (const auto& f : mVEnDuzi) {
        f->setDir(-1);
        f->setNscale(ARENA_DUZI_SCALE);
        f->setBrightnese(1);
    }
    // The player's side draws in front.
    if (mDuziCnt == 1) {
        mDuziSp->addChild(mVMyDuzi[0]);
        mDuziSp->addChild(mVEnDuzi[0]);
    } else {
        // Later children draw over earlier ones, so the enemies go in first.
        for (const auto& f : mVEnDuzi) mDuziSp->addChild(f);
        for (const auto& f : mVMyDuzi) mDuziSp->addChild(f);
    }
}

// Connects the fighters with this screen, their effect layers, shots, weapons and the ground. It
// indexes the lists without checks, so takeFighters must have succeeded first.
void InArena::armFighters() {
    // Used by the two-a-side branch. The index is the fighter's place in its list; dieDuzi finds
    // the partner from such an index as (idx + 1) % 2, so 0 gives 1 and 1 gives 0.
    auto arm = [this](DuziAni& f, bool mine, int idx) {
        if (mine)
            f.initArenaDuzi(this);
        else
            f.initArenaDuzi(this, false, true);
        f.setDuziEffSp(mine ? mMyDuziEffSp.get() : mEnDuziEffSp.get());
        f.setIdx(idx);
        f.makeAlert();
    };
    if (mDuziCnt == 1) {
        DuziAni& my = *mVMyDuzi[0];
        DuziAni& en = *mVEnDuzi[0];
        my.initArenaDuzi(this);
        en.initArenaDuzi(this, false, true);
        my.setDuziEffSp(mMyDuziEffSp.get());
        en.setDuziEffSp(mEnDuziEffSp.get());
        my.init(DuziAni::ARENA_STATUS_ACTIVE);
        en.init(DuziAni::ARENA_STATUS_ACTIVE);
        mObjSp->init(mVMyDuzi[0], mVEnDuzi[0]);
        my.setIdx(0);
        en.setIdx(0);
        my.makeAlert();
        en.makeAlert();
        mMyDuziShotSp->init(*mVMyDuzi[0]);
        mEnDuziShotSp->init(*mVEnDuzi[0]);
        mMyWeaEffSp->init(*mVMyDuzi[0]);
        mEnWeaEffSp->init(*mVEnDuzi[0]);
        mGroundSp->init(mVMyDuzi[0], mVEnDuzi[0]);
    } else {
        for (int k = 0; k < 2; ++k) {
            // The first of each pair starts in the fight and the second on the bench.
            const int status = k == 0 ? DuziAni::ARENA_STATUS_ACTIVE : DuziAni::ARENA_STATUS_DEACTIVE;
            mVMyDuzi[k]->init(status);
            mVEnDuzi[k]->init(status);
        }
        for (int k = 0; k < 2; ++k) {
            arm(*mVMyDuzi[k], true, k);
            arm(*mVEnDuzi[k], false, k);
            // The weapon layer is initialised once per fighter, whereas the shot layers below take
            // both fighters in a single call.
            mMyWeaEffSp->init(*mVMyDuzi[k]);
            mEnWeaEffSp->init(*mVEnDuzi[k]);
        }
        mMyDuziShotSp->init(*mVMyDuzi[0], mVMyDuzi[1].get());
        mEnDuziShotSp->init(*mVEnDuzi[0], mVEnDuzi[1].get());
        mObjSp->init(mVMyDuzi[0], mVEnDuzi[0], mVMyDuzi[1], mVEnDuzi[1]);
        mGroundSp->init(mVMyDuzi[0], mVEnDuzi[0], mVMyDuzi[1], mVEnDuzi[1]);
    }
    // These are plain pointers into actors the lists own, so whatever clears a list must also
    // reset its pointer, as initArena and dropEnemies do.
    mMyDuzi = mVMyDuzi[0].get();
    mEnDuzi = mVEnDuzi[0].get();
}

// Builds the battle under the cover quad. The order matters: old actors leave, new ones are taken
// and armed, and then come the layers, bars and flags that depend on them. The screen may have
// been left while the timer ran, hence the first check.
void InArena::initArena() {
    if (!isDraw) return;
    platform::Tween::fromTo(mTopQd, READY_FADE_T, {{"alpha", 1.0}}, {{"alpha", 0.0}}, {.owner = this});
    mPlayStatus = PLAY_READY;
    SoundMgr& sound = SoundMgr::getInstance();
    sound.stopMusic();
    sound.playMusic(platform::Random::gameplay().next() < MUSIC_CHANCE ? SoundMgr::BGM_BATTLE0
                                                                       : SoundMgr::BGM_BATTLE1);
    // A rematch of a stage battle takes the same actors again; they are taken off first so the
    // layer never holds one twice.
    for (const auto& list : {mVMyDuzi, mVEnDuzi})
        for (const auto& f : list) f->removeFromParent(false);
    // Emptied before takeFighters, so a failed take cannot leave the previous battle's fighters or
    // count in place.
    mVMyDuzi.clear();
    mVEnDuzi.clear();
    mMyDuzi = mEnDuzi = nullptr;
    mDuziCnt = 0;
    takeFighters();
    // With no fighters the set-up ends here: no start is scheduled and the frame handler is not
    // attached.
    if (mDuziCnt == 0) return;
    armFighters();

    ArenaMgr& state = ArenaMgr::getInstance();
    state.initReward();
    state.reinitArenaData();
    // Undoes the scroll that moveBg built up in the previous battle.
    mObjSp->setX(0);
    placeBgMk();
    mBgObj->init(true);
    state.setArenaBotInter(mBotInter);
    state.setArenaTopInter(mTopInter);
    mBotInter->init();
    mTopInter->init(mBType, mVMyDuzi, mVEnDuzi);

    // A leftover count or pause flag would make enterHandler return early and hold up the new
    // fight.
    mMySuperPauseT = mEnSuperPauseT = 0;
    mPauseFlag = mWinFlag = mSuperWeaponFlag = mEnSuperWeaponFlag = false;
    // A knock-out slows the battle down, so the speed goes back to 1. It comes after takeFighters
    // so that the new fighters receive it as well.
    setSpeedMul(1);
    mMySpCharImg->setX(-SP_CHAR_PARK);
    mEnSpCharImg->setX(StageMetrics::STAGE_WIDTH() + SP_CHAR_PARK);
    mCenterTxt->init(ACenterTxt::TXT_READY);
    // The fighters stand still under the ready banner until startArena changes the status.
    platform::Tween::delayedCall(
        START_T, [this] { startArena(); }, this);
    mShakeobjSp->setZoom(ShakeAllSp::DEFAULT_ZOOM);
    // A used flag that survived from the last battle would keep enterHandler in its shot branch,
    // and no fighter would step.
    mReadyDuziPowerFlag = mUsedDuziPowerFlag = mEnReadyDuziPowerFlag = mEnUsedDuziPowerFlag = false;
    mBotInter->setPowerBar(0, false);
    mBotInter->setPowerOn(false, false);
    BuffMgr& buffs = BuffMgr::getInstance();
    // Cleared after the fighters are armed and the arena data is set, so the buffs stay set
    // through those steps but do not carry over to the next battle.
    for (int buff : {BuffMgr::SHOP_BUFF_ATT, BuffMgr::SHOP_BUFF_DEF, BuffMgr::SHOP_BUFF_STA})
        buffs.setShopBuff(buff, BuffMgr::BUFF_DEACTIVE);
    attachFrameHandler();
}

// PLAY_BATTLE is what lets enterHandler step the fighters and the camera, and what pauseGame
// requires.
void InArena::startArena() {
    mPlayStatus = PLAY_BATTLE;
    ArenaMgr& state = ArenaMgr::getInstance();
    // Limited to arena battles, the ones where the enemy has a partner to change to.
    if (state.isArenaBattle()) state.useEnSkill(ArenaMgr::SKILL_CHANGE);
}

// The flag keeps a single registration however many rematches are set up; detachFrameHandler
// clears it so that a later battle can attach again.
void InArena::attachFrameHandler() {
    if (mFrameAttached) return;
    addEventListener(platform::Event::ENTER_FRAME, this, &InArena::onEnterFrame);
    mFrameAttached = true;
}

void InArena::detachFrameHandler() {
    if (!mFrameAttached) return;
    removeEventListener(platform::Event::ENTER_FRAME, this, &InArena::onEnterFrame);
    mFrameAttached = false;
}

void InArena::onEnterFrame(platform::Event&) {
    enterHandler();
}

// Keeps the multiplier for this screen's own sums, such as the super pause and the camera, and
// hands it to everything that moves, benched fighters included. The knock-out uses it for slow
// motion: endAni1 lowers it and endAni2 puts back 1.
void InArena::setSpeedMul(double m) {
    mSpeedMul = m;
    for (const auto& list : {mVMyDuzi, mVEnDuzi})
        for (const auto& f : list) f->setSpeedMul(m);
    if (mShakeobjSp) mShakeobjSp->setSpeedMul(m);
    for (const auto& shots : {mMyDuziShotSp, mEnDuziShotSp})
        if (shots) shots->setSpeedMul(m);
    for (const auto& effects : {mMyDuziEffSp, mEnDuziEffSp})
        if (effects) effects->setSpeedMul(m);
    for (const auto& weapons : {mMyWeaEffSp, mEnWeaEffSp})
        if (weapons) weapons->setSpeedMul(m);
    // Unlike the layers above, the combo counters are used unchecked, so they must exist before
    // the first call.
    mMyComboObj->setSpeedMul(m);
    mEnComboObj->setSpeedMul(m);
    if (mLastEff) mLastEff->setTimeScale(m);
}

// Gives one random shop buff from those not already in use, with equal chances.
void InArena::addFreeBuff() {
    // A video that closes after the screen was left, or after the pre-battle screen closed,
    // grants nothing.
    if (!isDraw || !mReadyInter || !mReadyInter->isOpen()) return;
    BuffMgr& buffs = BuffMgr::getInstance();
    std::vector<int> open;
    for (int buff : {BuffMgr::SHOP_BUFF_ATT, BuffMgr::SHOP_BUFF_DEF, BuffMgr::SHOP_BUFF_STA})
        if (buffs.getShopBuff(buff) != BuffMgr::BUFF_IN_USE) open.push_back(buff);
    // When all three are in use nothing is granted, but the sound and the button refresh still
    // follow.
    if (!open.empty()) {
        // The draw is scaled to the list and cut to a whole number: with three open, 0.5 gives 1.5
        // and so index 1, and 0.7 gives index 2.
        const auto pick =
            static_cast<std::size_t>(platform::Random::gameplay().next() * static_cast<double>(open.size()));
        // The cap keeps the index inside the list even for a draw of exactly 1, which would give 3
        // of 3.
        buffs.setShopBuff(open[std::min(pick, open.size() - 1)], BuffMgr::BUFF_IN_USE);
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_STAGE_BTN);
    mReadyInter->updateBuffBtn();
}
