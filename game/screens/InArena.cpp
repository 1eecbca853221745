/*
 * Runs the battle screen's life cycle and forwards effects to the layers that show them.
 * `initialize` calls `drawGame` while nothing is drawn, and otherwise reveals the screen and
 * starts `mReadyInter`. `disposeTemporarily` takes a visit down in order: scheduled calls, the
 * parts' own cleanup, the fighters, the child list and finally the pointers. The forwarding
 * methods test their layer for null, so a late effect call after teardown does nothing.
 */
#include "screens/InArena.hpp"

#include "Game.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "objects/arena/GroundSp.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaPauseInter.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "util/StageMetrics.hpp"

// The two combo objects are made here and replaced at teardown, whereas the other parts are reset
// to null.
InArena::InArena(Game& game)
    : mGame(game), mMyComboObj(std::make_shared<ComboObj>()), mEnComboObj(std::make_shared<ComboObj>()) {
    setVisible(false);
}

InArena::~InArena() {
    platform::Tween::killOwnedBy(this);
}

int InArena::CENTER_PX() {
    return 400 + StageMetrics::WIDTH_FIX();
}

// 160 left of `CENTER_PX`, since 400 - 240 = 160; both move with the wide stage's shift.
double InArena::DUZI_OX() {
    return 240 + StageMetrics::WIDTH_FIX();
}

void InArena::initialize() {
    // This call only starts the drawing. Showing needs another call once `isDraw` is set.
    if (!isDraw) {
        drawGame();
        return;
    }
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    mBType = ArenaMgr::getInstance().getBType();
    mReadyInter->init();
    mBotInter->setY(0);
    setVisible(true);
}

void InArena::disposeTemporarily() {
    setVisible(false);
    // Nothing scheduled by the screen may fire into what is freed below: the drawing steps, the
    // hand-over, the start, the end sequence and every fade.
    platform::Tween::killOwnedBy(this);
    // The null tests here and below let the screen be left before all its parts are drawn.
    if (mPauseInter && mPauseInter->visible()) mPauseInter->hide();
    if (mBgObj) mBgObj->destroy();
    if (mGroundSp) mGroundSp->destroy();
    if (mPowerEffAni) {
        platform::Juggler::defaultJuggler().remove(mPowerEffAni.get());
        mPowerEffAni->removeFromParent(true);
        mPowerEffAni.reset();
    }
    for (const auto& shots : {mMyDuziShotSp, mEnDuziShotSp})
        if (shots) shots->destroy();
    for (const auto& weapons : {mMyWeaEffSp, mEnWeaEffSp})
        if (weapons) weapons->destroy();
    for (const auto& effects : {mMyDuziEffSp, mEnDuziEffSp})
        if (effects) effects->destroy();
    if (mDamageSpObj) mDamageSpObj->destroy();
    // Must run before `clearBattle`, which empties this list.
    for (const auto& f : mVMyDuzi) f->destroyEvent();
    // The fighters leave the display list here, before the caches drop them and before
    // `removeChildren` disposes what is still attached.
    clearBattle();
    AniMgr& cache = AniMgr::getInstance();
    cache.removeEnDuzi();
    cache.removeMyDuziAll();
    if (mLastEff) {
        // The completion handler is removed first, so that it cannot be called for an effect that
        // is being freed.
        mLastEff->state().onComplete.remove(mLastEffCompleteId);
        platform::Juggler::defaultJuggler().remove(mLastEff.get());
        mLastEff->removeFromParent(true);
        mLastEff.reset();
    }
    if (mBotInter) mBotInter->destroy();
    if (mTopInter) mTopInter->destroy();
    if (mReadyInter) mReadyInter->destroy();
    if (mResultInter) mResultInter->destroy();
    detachFrameHandler();
    if (mCenterTxt) mCenterTxt->destroy();
    // Comes after the parts' own `destroy` calls, which still find their children in place.
    removeChildren(0, -1, true);
    mShakeobjSp.reset();
    mObjSp.reset();
    mBgObj.reset();
    mBgMk.reset();
    mGroundSp.reset();
    mDuziSp.reset();
    mMyDuziShotSp.reset();
    mEnDuziShotSp.reset();
    mMyDuziEffSp.reset();
    mEnDuziEffSp.reset();
    mMyWeaEffSp.reset();
    mEnWeaEffSp.reset();
    mDamageSpObj.reset();
    mExSkillMask.reset();
    mMySpCharImg.reset();
    mEnSpCharImg.reset();
    mBotInter.reset();
    mTopInter.reset();
    mResultInter.reset();
    mReadyInter.reset();
    mCenterTxt.reset();
    mTopQd.reset();
    mPauseInter.reset();
    // The next visit counts its combos afresh.
    mMyComboObj = std::make_shared<ComboObj>();
    mEnComboObj = std::make_shared<ComboObj>();
    mSaveWaiting = false;
    mFirstClear = false;
    SoundMgr::getInstance().stopAll();
    // Leaving the battle screen by any way ends the arena winning streak.
    ArenaMgr::getInstance().resetWinning();
    isDraw = false;
    // With `isDraw` false and the step back at 0, the next visit draws from the beginning.
    mDrawStep = 0;
}

// Returns the fighters and the battle flags to their state before a fight. The combo objects are
// not touched; `disposeTemporarily` replaces those itself.
void InArena::clearBattle() {
    // Passing false detaches the fighters without disposing them, as they come from the `AniMgr`
    // caches, which the teardown empties separately.
    for (const auto& list : {mVMyDuzi, mVEnDuzi})
        for (const auto& f : list) f->removeFromParent(false);
    mVMyDuzi.clear();
    mVEnDuzi.clear();
    // Cleared together with the lists, so that neither still points at a fighter that was removed.
    mMyDuzi = mEnDuzi = nullptr;
    mDuziCnt = 0;
    mPlayStatus = PLAY_READY;
    mPauseFlag = mWinFlag = false;
    mMySuperPauseT = mEnSuperPauseT = 0;
    mReadyDuziPowerFlag = mUsedDuziPowerFlag = mEnReadyDuziPowerFlag = mEnUsedDuziPowerFlag = false;
    mSuperWeaponFlag = mEnSuperWeaponFlag = false;
    mSpeedMul = 1;
}

void InArena::showGroundEff(const std::string& kind, DuziAni& actor) {
    // Position and direction are read at the call, so the effect starts where the actor stands at
    // that moment.
    if (mGroundSp) mGroundSp->show(kind, actor.x(), actor.y(), actor.dir());
}

void InArena::fireDuziWeapon(bool mine, const std::string& kind, DuziAni& actor) {
    // `mine` picks the side's own weapon layer, and the actor is passed along to `fire`.
    AWeaEffSp* weapons = mine ? mMyWeaEffSp.get() : mEnWeaEffSp.get();
    if (weapons) weapons->fire(kind, actor);
}

void InArena::shake(int kind) {
    if (mShakeobjSp) mShakeobjSp->shake(kind);
}

void InArena::setZoom(double zoom) {
    if (mShakeobjSp) mShakeobjSp->setZoom(zoom, true);
}
