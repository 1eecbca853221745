// The battle's one frame handler and what it runs: the super pauses, the dinopower shot, the
// player's pause, the camera follow, the dark mask and the super portraits.
#include <cmath>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AWeaEffSp.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/BgObj.hpp"
#include "objects/arena/ComboObj.hpp"
#include "objects/arena/DuziShotSp.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaBotInter.hpp"
#include "ui/ArenaPauseInter.hpp"
#include "ui/ArenaTopInter.hpp"
#include "util/StageMetrics.hpp"

// Each frame passes through a chain of early returns: the player's pause stops everything, then
// the player's super pause counts down, then a running dinopower shot steps just the shake layer
// and the damage numbers, then the enemy's super pause counts down. A frame that gets past all
// four steps the combos, the fighters, the camera, the bars and the shots. showSuperEffect starts
// a super pause and endSuperPause turns its end into a shot, a special weapon or a super. The
// pause counts, the shot flags and mSpeedMul are the state these methods share, so a flag left set
// holds the fight still.
void InArena::enterHandler() {
    if (mPauseFlag) return;
    if (mShakeobjSp) mShakeobjSp->ctlZoom();
    if (mMySuperPauseT > 0) {
        // The count falls by the speed multiplier, so at 0.5 a pause lasts twice as many frames as
        // at 1.
        mMySuperPauseT -= mSpeedMul;
        if (mMySuperPauseT <= 0) {
            // Cleared before the call, so a pause that the call itself might start is not wiped
            // afterwards.
            mMySuperPauseT = 0;
            endSuperPause(true);
        }
        // The frame on which the pause ends stops here too; the fight steps again from the next
        // one.
        return;
    }
    if (mUsedDuziPowerFlag || mEnUsedDuziPowerFlag) {
        if (mShakeobjSp) mShakeobjSp->enterHandler();
        if (mDamageSpObj) mDamageSpObj->enterHandler();
        return;
    }
    // Tested after the shot flags, so an enemy super pause does not count down while a shot plays.
    if (mEnSuperPauseT > 0) {
        mEnSuperPauseT -= mSpeedMul;
        if (mEnSuperPauseT <= 0) {
            mEnSuperPauseT = 0;
            endSuperPause(false);
        }
        return;
    }
    if (mShakeobjSp) mShakeobjSp->enterHandler();
    mMyComboObj->enterHandler();
    mEnComboObj->enterHandler();
    if (mPlayStatus == PLAY_BATTLE) {
        // Benched fighters step too: they regenerate. A step may end the battle or switch a
        // side, so each is read from the lists afresh.
        for (std::size_t k = 0; k < static_cast<std::size_t>(mDuziCnt); ++k) {
            // Both lists are bounds-checked because dropEnemies empties the enemy list without
            // changing mDuziCnt.
            if (k < mVMyDuzi.size()) mVMyDuzi[k]->enterHandler();
            if (k < mVEnDuzi.size()) mVEnDuzi[k]->enterHandler();
        }
        // Runs after the fighters have stepped, so the camera follows this frame's position.
        moveBg();
    }
    ArenaMgr::getInstance().enterHandler();
    if (mBotInter) mBotInter->enterHandler();
    if (mTopInter) mTopInter->enterHandler();
    if (mDamageSpObj) mDamageSpObj->enterHandler();
    if (mMyDuziShotSp) mMyDuziShotSp->enterHandler();
    if (mEnDuziShotSp) mEnDuziShotSp->enterHandler();
}

// Eases the world towards the point where the player's active fighter stands at DUZI_OX, covering
// a fraction of the remaining distance per frame. A fighter 50 to the right of it gives -50 times
// the two factors, so the world slides left.
void InArena::moveBg() {
    if (!mMyDuzi || !mObjSp) return;
    const double screenX = mMyDuzi->parent() ? globalToLocal(mMyDuzi->localToGlobal({0, 0})).x : mMyDuzi->x();
    const double step = (DUZI_OX() - screenX) * CAMERA_FOLLOW * mSpeedMul;
    // Small remainders are dropped before anything moves, so the camera may rest slightly off its
    // target instead of creeping on.
    if (std::abs(step) < CAMERA_MIN_STEP) return;
    mObjSp->setX(mObjSp->x() + step);
    if (mBgObj) mBgObj->moveBattleBg(step);
    if (mBgMk) {
        // The mask takes the opposite shift: a step of -4 moves mObjSp by -4 and the mask by +4.
        // The power effect is then placed relative to the mask, so it has to follow this line.
        mBgMk->setX(mBgMk->x() - step);
        if (mPowerEffAni) mPowerEffAni->setPosition(mBgMk->x() + 400, mBgMk->y() + 240);
    }
}

// Freezes both sides for one side's super and leaves the rest to enterHandler, which counts the
// pause down and calls endSuperPause. Without a fighter no pause is set, so nothing is left
// waiting.
void InArena::showSuperEffect(bool mine, bool portrait) {
    DuziAni* fighter = mine ? mMyDuzi : mEnDuzi;
    if (!fighter) return;
    fighter->duziEffAni("super");
    (mine ? mMySuperPauseT : mEnSuperPauseT) = SUPER_PAUSE_T;
    if (portrait) {
        if (mine)
            showMySuperChar();
        else
            showEnSuperChar();
    }
    pauseAllAni();
    showBgMk();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_SUPER_ON);
}

// Decides what the pause was for. A readied dinopower shot comes first and returns early;
// otherwise actSuper or actEnSuper chooses between the special weapon and the fighter's own super.
void InArena::endSuperPause(bool mine) {
    DuziAni* fighter = mine ? mMyDuzi : mEnDuzi;
    if (!fighter) return;
    ArenaMgr& state = ArenaMgr::getInstance();
    bool& readied = mine ? mReadyDuziPowerFlag : mEnReadyDuziPowerFlag;
    if (readied) {
        // The shooter runs again; the other side stays frozen until the shot ends.
        readied = false;
        (mine ? mUsedDuziPowerFlag : mEnUsedDuziPowerFlag) = true;
        // Just the shooter and its weapon effects resume, while the used flag set above keeps
        // enterHandler in its shot branch.
        fighter->continueGame();
        if (AWeaEffSp* weapons = mine ? mMyWeaEffSp.get() : mEnWeaEffSp.get())
            weapons->continueGame(mSpeedMul);
        fighter->ani(AniMgr::ANI_DUZI_POWER);
        const int level = state.getDuziPowerLevel(mine);
        // Level 2 fires "power2". A level outside 1 to 3 fires nothing, yet the animation plays
        // and the power is still used up. The level is read before that use.
        if (level >= 1 && level <= 3) fireDuziWeapon(mine, "power" + std::to_string(level), *fighter);
        if (mine)
            state.useDuziPower();
        else
            state.useEnDuziPower();
        return;
    }
    if (mine) {
        hideMySuperChar();
        continueAllAni();
        actSuper();
    } else {
        hideEnSuperChar();
        actEnSuper();
        continueAllAni();
    }
}

void InArena::actSuper() {
    if (!mMyDuzi) return;
    // The flag is consumed here, so one request fires one weapon and the next super is the
    // fighter's own again.
    if (mSuperWeaponFlag) {
        mSuperWeaponFlag = false;
        fireDuziWeapon(true, "mis", *mMyDuzi);
        ArenaMgr::getInstance().useMySkill(ArenaMgr::SKILL_WEAPON);
        // The mask can go at once, as the weapon is not a fighter's super; hideBgMk still refuses
        // while another super or the player's shot needs it.
        hideBgMk();
    } else {
        mMyDuzi->actSuper();
        toTop(*mMyDuzi);
    }
}

void InArena::actEnSuper() {
    if (!mEnDuzi) return;
    if (mEnSuperWeaponFlag) {
        mEnSuperWeaponFlag = false;
        fireDuziWeapon(false, "mis", *mEnDuzi);
        ArenaMgr::getInstance().useEnSkill(ArenaMgr::SKILL_WEAPON);
        hideBgMk();
    } else {
        mEnDuzi->actSuper();
        toTop(*mEnDuzi);
    }
}

// Reaches the two active fighters and both weapon layers; benched fighters are not touched.
void InArena::pauseAllAni() {
    for (DuziAni* f : {mMyDuzi, mEnDuzi})
        if (f) f->pauseGame();
    for (AWeaEffSp* weapons : {mMyWeaEffSp.get(), mEnWeaEffSp.get()})
        if (weapons) weapons->pauseGame();
}

void InArena::continueAllAni() {
    for (DuziAni* f : {mMyDuzi, mEnDuzi})
        if (f) f->continueGame();
    for (AWeaEffSp* weapons : {mMyWeaEffSp.get(), mEnWeaEffSp.get()})
        if (weapons) weapons->continueGame(mSpeedMul);
}

// Returns false, changing nothing, outside the fight, during a super pause, or while a shot is
// readied or the player's own is playing. The enemy's playing shot does not block it, which is why
// continueGame handles that case separately.
bool InArena::pauseGame() {
    if (mPlayStatus != PLAY_BATTLE || mMySuperPauseT > 0 || mEnSuperPauseT > 0 || mUsedDuziPowerFlag ||
        mReadyDuziPowerFlag || mEnReadyDuziPowerFlag)
        return false;
    if (mPauseInter) mPauseInter->init();
    mPauseFlag = true;
    pauseAllAni();
    return true;
}

void InArena::continueGame() {
    if (mEnUsedDuziPowerFlag) {
        // The enemy's shot still plays: only the shooter and its effects run on; the player's
        // fighter waits for the shot's end, as it did before the pause.
        if (mEnDuzi) mEnDuzi->continueGame();
        if (mEnWeaEffSp) mEnWeaEffSp->continueGame(mSpeedMul);
    } else {
        continueAllAni();
    }
    // Until this is cleared enterHandler returns at once, so counts and camera stood still during
    // the pause.
    mPauseFlag = false;
    if (mPauseInter) mPauseInter->hide();
}

void InArena::showBgMk() {
    if (mBgMk) platform::Tween::to(mBgMk, BG_MK_FADE, {{"alpha", BG_MK_ALPHA}}, {.owner = this});
}

void InArena::hideBgMk() {
    if (!mBgMk) return;
    // A refused call is not remembered: whoever ends the super or the shot must call again once
    // its flag is down.
    if (mUsedDuziPowerFlag || (mMyDuzi && mMyDuzi->getSuperFlag()) || (mEnDuzi && mEnDuzi->getSuperFlag()))
        return;
    platform::Tween::to(mBgMk, BG_MK_FADE, {{"alpha", 0.0}}, {.owner = this});
}

void InArena::showMySuperChar() {
    if (!mMySpCharImg || !mMyDuzi) return;
    mMySpCharImg->setCurrentFrame(DuziMgr::getFrameForCode(mMyDuzi->duziCode()));
    // Set back off screen on each showing, so the slide starts from the left edge wherever the
    // last one ended.
    mMySpCharImg->setX(-SUPER_CHAR_OUT);
    platform::Tween::to(mMySpCharImg, SUPER_CHAR_SLIDE, {{"x", 0.0}},
                        {.ease = platform::Ease::circOut, .owner = this});
}

void InArena::showEnSuperChar() {
    if (!mEnSpCharImg || !mEnDuzi) return;
    // The enemy's portrait mirrors the player's: it rests at the stage width instead of 0 and
    // comes in from the right.
    const double shown = StageMetrics::STAGE_WIDTH();
    mEnSpCharImg->setCurrentFrame(DuziMgr::getFrameForCode(mEnDuzi->duziCode()));
    mEnSpCharImg->setX(shown + SUPER_CHAR_OUT);
    platform::Tween::to(mEnSpCharImg, SUPER_CHAR_SLIDE, {{"x", shown}},
                        {.ease = platform::Ease::circOut, .owner = this});
}

// endSuperPause calls this even when the super had no portrait; the tween simply starts from
// wherever the image is.
void InArena::hideMySuperChar() {
    if (mMySpCharImg)
        platform::Tween::to(mMySpCharImg, SUPER_CHAR_SLIDE, {{"x", -SUPER_CHAR_OUT}},
                            {.ease = platform::Ease::circIn, .owner = this});
}

void InArena::hideEnSuperChar() {
    if (mEnSpCharImg)
        platform::Tween::to(mEnSpCharImg, SUPER_CHAR_SLIDE,
                            {{"x", StageMetrics::STAGE_WIDTH() + SUPER_CHAR_OUT}},
                            {.ease = platform::Ease::circIn, .owner = this});
}
