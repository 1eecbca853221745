/*
 * Runs a fighter through the arena frame by frame: walking, attacking, dashing, being pushed,
 * winding up a super and switching with a partner. initArenaDuzi() has to set the values first;
 * after that enterHandler() picks one step from mArenaStatus, and fightStep() picks a finer one
 * from the flags and the current animation. Actions such as actDash() or readyChange() only set
 * state and report whether they were accepted, and the steps carry them out. Most timers share
 * mActT and count down by mSpeedMul, so a slowed fighter also acts later.
 */
#include <algorithm>
#include <cmath>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/BuffMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/AlertObj.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"

namespace {

// Frames of a super wind-up, and the window of it in which the enemy may throw a bomb (one
// frame at normal speed, 31 frames left).
constexpr double READY_T = 60;
constexpr double READY_BOMB_LOW = 30;
constexpr double READY_BOMB_HIGH = 32;
constexpr double READY_BOMB_CHANCE = 0.2;

// The enemy's pick when its attack timer runs out, tried in this order.
constexpr double AI_DASH_CHANCE = 0.3;
constexpr double AI_SUPER_CHANCE = 0.2;
constexpr double AI_POWER_CHANCE = 0.2;

// A push travels 70 % of what is left each frame and ends below a pixel.
constexpr double PUSH_TAKE = 0.7;
constexpr double PUSH_KEEP = 0.3;
// Switch slides close a share of the gap each frame and end within 10 px.
constexpr double SLIDE_IN_SHARE = 0.09;
constexpr double SLIDE_OUT_SHARE = 0.06;
constexpr double SLIDE_ARRIVED = 10;

constexpr double ALERT_FROM_SCALE = 0.2;
constexpr double ALERT_GROW_SECONDS = 0.7;
constexpr double MOSA_EXTRA_ADVANCE = 0.1;

void fightSound(const char* id) {
    SoundMgr::getInstance().playSound(id);
}

// Cries are cosmetic: they never change a draw of the fight.
void fightCry(const char* a, const char* b) {
    fightSound(platform::Random::cosmetic().next() < 0.5 ? a : b);
}

bool brachiCry(const std::string& code) {
    return code == DuziMgr::TRICERA || code == DuziMgr::BRACHIO || code == DuziMgr::MOSA;
}

}  // namespace

// Prepares the fighter's values and clears what an earlier fight left in its flags. Without a
// record the default ArenaDuziData is used. mDuziSkillMul is read here, so it must be set before
// the call.
void DuziAni::initArenaDuzi(InArena* screen, bool my, bool autoAi) {
    mInArena = screen;
    const ArenaDuziData empty;
    const ArenaDuziData& data = mDuziData ? *mDuziData : empty;
    mAtt = data.duziAtt();
    mMsta = data.duziSta();
    mDef = data.duziDef();
    mCtp = DUZI_CRI_PER * data.duziCtp() * 0.01;
    mCtd = DUZI_CRI_DAM * data.duziCtd() * 0.01;

    int skillLab = 0;
    if (my) {
        skillLab = data.getDuziUpgValue(DuziMgr::DUZI_UPG_SKL);
        // A chosen buff and a free one both count; the screen clears them after the set-up.
        const BuffMgr& buffs = BuffMgr::getInstance();
        // Each buff adds a tenth, rounded down: 105 becomes 115. This has to come before mSta and
        // mDuziSkillAtt are derived, or they would miss the buff.
        if (buffs.getShopBuff(BuffMgr::SHOP_BUFF_ATT) != BuffMgr::BUFF_DEACTIVE)
            mAtt = static_cast<int>(std::floor(mAtt * 1.1));
        if (buffs.getShopBuff(BuffMgr::SHOP_BUFF_DEF) != BuffMgr::BUFF_DEACTIVE)
            mDef = static_cast<int>(std::floor(mDef * 1.1));
        if (buffs.getShopBuff(BuffMgr::SHOP_BUFF_STA) != BuffMgr::BUFF_DEACTIVE)
            mMsta = static_cast<int>(std::floor(mMsta * 1.1));
    } else if (ArenaMgr::getInstance().isArenaBattle()) {
        // The computer opponent of a stage never uses the skill level its record holds.
        skillLab = data.getDuziUpgValue(DuziMgr::DUZI_UPG_SKL);
    }
    mSta = mMsta;
    // Each point of skillLab adds 0.01 to the multiplier: attack 115, multiplier 1.5 and 20 points
    // give 195.
    mDuziSkillAtt = std::floor(mAtt * (mDuziSkillMul + skillLab * 0.01));

    mPushDist = 0;
    mBattleFlag = false;
    mSuperFlag = false;
    mReadyFlag = false;
    mReadyT = 0;
    mMissFlag = false;
    mIceFlag = false;
    mShockFlag = false;
    mMyFlag = my;
    mAutoFlag = autoAi;
}

// The first blow has its own delay; later ones wait DUZI_ATT_SPEED.
void DuziAni::initAutoAttack() {
    ani(AniMgr::ANI_DEFAULT);
    mBattleFlag = true;
    mActT = DUZI_FIRST_ATT_SPEED;
}

// Both animations are ones walkStep() accepts, so the fighter can walk again from the next frame.
void DuziAni::endAutoAttack() {
    ani(mInArena && mInArena->chkGameover() ? AniMgr::ANI_DEFAULT : AniMgr::ANI_WALK);
    mBattleFlag = false;
}

// The default branch serves ACTIVE and also CHANGE_READY: a fighter waiting to switch fights on
// until one of its steps reaches a point where it may leave.
void DuziAni::enterHandler() {
    switch (mArenaStatus) {
        case ARENA_STATUS_CHANGE_IN:
            slideInStep();
            return;
        case ARENA_STATUS_CHANGE_OUT:
            slideOutStep();
            return;
        case ARENA_STATUS_DEACTIVE:
            benchStep();
            return;
        case ARENA_STATUS_DIE:
            return;
        default:
            fightStep();
    }
}

// The order of the tests is the priority. A push received during a super, a wind-up or a dash
// stays in mPushDist until that is over, and while it lasts the fighter neither walks nor counts
// down to its next blow.
void DuziAni::fightStep() {
    if (ArenaDuziEffSp* layer = duziEffSp()) layer->movePos(x());
    if (mSuperFlag) return;
    if (mReadyFlag) return readyStep();
    if (mNowAni == AniMgr::ANI_DASH_ATTACK) return dashStep();
    if (mNowAni == AniMgr::ANI_DIE) return;
    if (mPushDist != 0) return pushStep();
    if (!mInArena) return;
    faceOpponent();
    if (mBattleFlag)
        autoAttackStep();
    else
        walkStep();
}

DuziAni* DuziAni::opponent() const {
    if (!mInArena) return nullptr;
    return mMyFlag ? mInArena->getEnDuzi() : mInArena->getMyDuzi();
}

// A long dash can carry a fighter past its opponent. Walking forward would then take it away
// while the distance keeping pulls it back, for ever; so it turns round to face the opponent,
// and its reach, walk and signed distances point the new way.
void DuziAni::faceOpponent() {
    const DuziAni* foe = opponent();
    // The product is negative when the opponent is behind: at 500 facing 1 with the opponent at
    // 400 it is -100, and the fighter turns. At the same spot it keeps its direction.
    if (!foe || (foe->x() - x()) * mDir >= 0) return;
    setDir(-mDir);
    setNscale(mNscale);
}

// Steps back by one DUZI_MOVE_SPEED per call instead of jumping to the right distance, so a
// fighter that is much too close needs several frames.
void DuziAni::correctionDuziDist() {
    const DuziAni* foe = opponent();
    if (!foe) return;
    // Measured along the facing, so a fighter that turned keeps its distance the same way.
    if ((foe->x() - x()) * mDir < InArena::DUZI_DEFAULT_DIST) setX(x() - DUZI_MOVE_SPEED * mDir);
}

// The switch is tested first so that a waiting fighter does not start another round of attacks.
void DuziAni::walkStep() {
    if (mArenaStatus == ARENA_STATUS_CHANGE_READY) return mInArena->actChangeDuzi(mMyFlag, mIdx);
    if (mInArena->chkDuziAttackDist(*this)) {
        initAutoAttack();
        correctionDuziDist();
        return;
    }
    if (mNowAni != AniMgr::ANI_DEFAULT && mNowAni != AniMgr::ANI_WALK) return;
    ani(AniMgr::ANI_WALK);
    // mMoveSpeed carries its own sign, unlike DUZI_MOVE_SPEED, which is multiplied by mDir.
    setX(x() + mMoveSpeed * mSpeedMul);
    correctionDuziDist();
}

// A damage reaction holds the timer. During a blow the timer runs on, but neither a switch nor
// lost reach is looked at, so the blow is not cut off.
void DuziAni::autoAttackStep() {
    correctionDuziDist();
    if (mNowAni == AniMgr::ANI_DAMAGE || mNowAni == AniMgr::ANI_DAMAGE2) return;
    if (mNowAni != AniMgr::ANI_ATTACK) {
        if (mArenaStatus == ARENA_STATUS_CHANGE_READY) return mInArena->actChangeDuzi(mMyFlag, mIdx);
        if (!mInArena->chkDuziAttackDist(*this)) return endAutoAttack();
    }
    mActT -= mSpeedMul;
    if (mActT > 0) return;
    if (mAutoFlag)
        enemyChoice();
    else
        normalAttack();
}

void DuziAni::normalAttack() {
    ani(AniMgr::ANI_ATTACK);
    // Set as the blow starts, so the delay runs from start to start and includes the animation.
    mActT = DUZI_ATT_SPEED;
}

// Each later draw happens only if the one before failed, so super is picked in 0.7 * 0.2 = 14 % of
// cases and power in 0.7 * 0.8 * 0.2 = 11.2 %. A pick that is refused becomes a normal attack; the
// next one in line is not tried.
void DuziAni::enemyChoice() {
    platform::Random& draw = platform::Random::gameplay();
    bool acted = false;
    if (draw.next() < AI_DASH_CHANCE)
        acted = mInArena->actEnDash();
    else if (draw.next() < AI_SUPER_CHANCE)
        acted = mInArena->readyEnSuper();
    else if (draw.next() < AI_POWER_CHANCE)
        acted = mInArena->enUseDuziPower();
    // An accepted action leaves the timer run out: the next pick comes once it is over.
    if (!acted) normalAttack();
}

bool DuziAni::actDash() {
    if (mReadyFlag || mSuperFlag || mIceFlag || mArenaStatus != ARENA_STATUS_ACTIVE) return false;
    if (mNowAni != AniMgr::ANI_DEFAULT && mNowAni != AniMgr::ANI_WALK && mNowAni != AniMgr::ANI_ATTACK)
        return false;
    mDuziDashX = x() + mDuziDashDist;
    // Triceratops code dashes at a constant speed fixed here; the others start at 0, and
    // dashStep() speeds up only two of them.
    mDuziDashSpeed = mDuziCode == DuziMgr::TRICERA ? mDashSpeed * mSpeedMul : 0;
    if (mDuziCode == DuziMgr::TYRANO) fightSound(SoundMgr::SOUND_D_DASH);
    if (mDuziCode == DuziMgr::BRACHIO && mInArena) mInArena->fireDuziWeapon(mMyFlag, "meteo", *this);
    ani(AniMgr::ANI_DASH_ATTACK);
    return true;
}

// An accelerating dash at factor 1 covers 1, 3, then 6 px. With a target 5 px away it overshoots
// to 6 and is set back to 5 in the next frame. Reaching the target does not end the dash: the
// fighter is held there until its animation changes.
void DuziAni::dashStep() {
    const bool accelerates = mDuziCode == DuziMgr::TYRANO || mDuziCode == DuziMgr::BRACHIO;
    const bool forward = mDuziDashDist > 0;
    const bool short_ = forward ? x() < mDuziDashX : x() > mDuziDashX;
    if (!short_) {
        mDuziDashSpeed = 0;
        setX(mDuziDashX);
        return;
    }
    if (accelerates) {
        mDuziDashSpeed += forward ? mSpeedMul : -mSpeedMul;
        setX(x() + mDuziDashSpeed);
    } else {
        setX(x() + (forward ? mDuziDashSpeed : -mDuziDashSpeed));
    }
}

// Moving the target to the current place is what ends the movement; with the speed alone at 0, an
// accelerating dash would start again.
void DuziAni::stopDash() {
    mDuziDashSpeed = 0;
    mDuziDashX = x();
}

// A push of 100 leaves 30, 9, 2.7 and then 0.81, which is dropped, so it ends after four frames.
// Setting exactly 0 matters, because fightStep() compares with 0.
void DuziAni::pushStep() {
    setX(x() + mPushDist * PUSH_TAKE);
    mPushDist *= PUSH_KEEP;
    if (std::abs(mPushDist) < 1) mPushDist = 0;
}

// Starts the wind-up only; readyStep() counts it down, and a reaction to a hit can still break it
// through cancelReady().
bool DuziAni::readySuper() {
    if (mArenaStatus != ARENA_STATUS_ACTIVE) return false;
    mReadyFlag = true;
    mReadyT = std::floor(1 * READY_T);
    ani(AniMgr::ANI_DEFAULT);
    showAlertMark();
    if (brachiCry(mDuziCode))
        fightCry(SoundMgr::SOUND_CRY_BRACHI_SHORT_0, SoundMgr::SOUND_CRY_TYRANO_SHORT_1);
    else
        fightCry(SoundMgr::SOUND_CRY_TYRANO_SHORT_0, SoundMgr::SOUND_CRY_TYRANO_SHORT_1);
    return true;
}

void DuziAni::readyStep() {
    mReadyT -= mSpeedMul;
    // The number of draws depends on the speed factor: at 0.5 the timer passes 31.5, 31 and 30.5
    // and draws three times, at 3 it goes from 33 to 30 and does not draw.
    if (mAutoFlag && mInArena && mReadyT > READY_BOMB_LOW && mReadyT < READY_BOMB_HIGH &&
        platform::Random::gameplay().next() < READY_BOMB_CHANCE &&
        ArenaMgr::getInstance().chkEnSkillActive(ArenaMgr::SKILL_WEAPON))
        mInArena->readyEnWeapon();
    // If the timer runs out while a switch is waiting, the super goes first; the status stays, so
    // the switch follows later.
    if (mReadyT <= 0) {
        mReadyFlag = false;
        mReadyT = 0;
        hideAlertMark();
        if (mInArena) mInArena->showSuperEffect(mMyFlag);
    } else if (mArenaStatus == ARENA_STATUS_CHANGE_READY) {
        mReadyFlag = false;
        mReadyT = 0;
        hideAlertMark();
        if (mInArena) mInArena->actChangeDuzi(mMyFlag, mIdx);
    }
}

// mSuperFlag stops the steps of fightStep() and makes damageAttack() refuse hits for as long as it
// is set.
void DuziAni::actSuper() {
    ani(AniMgr::ANI_S_ATTACK);
    mSuperFlag = true;
    if (mDuziCode == DuziMgr::DARK_TREX) fightSound(SoundMgr::SOUND_LASER_READY);
    applyExtras([](platform::SkeletonAnimation& extra) {
        extra.setVisible(true);
        extra.state().setAnimationByName(0, "duzi_attack_04", false);
        // The setup pose drops what the previous animation left on the bones, and the small
        // advance moves the new one on at once.
        extra.skeleton().setToSetupPose();
        extra.advance(MOSA_EXTRA_ADVANCE);
    });
}

// Only marks the wish to switch. From here on dashes and supers are refused, since both need the
// ACTIVE status.
bool DuziAni::readyChange() {
    if (mIceFlag || mArenaStatus != ARENA_STATUS_ACTIVE) return false;
    setArenaStatus(ARENA_STATUS_CHANGE_READY);
    return true;
}

void DuziAni::actChange(int status, double pos) {
    setArenaStatus(status);
    mChangePos = pos;
    if (status == ARENA_STATUS_CHANGE_IN) {
        ani(AniMgr::ANI_SLIDE_OUT);
    } else if (status == ARENA_STATUS_CHANGE_OUT) {
        ani(AniMgr::ANI_DEFAULT);
        // The timer now serves benchStep(), so the first recovery comes a full interval after the
        // slide has ended.
        mActT = DuziMgr::LIFE_UP_T;
    }
}

void DuziAni::slideInStep() {
    // A gap of 100 px shrinks to 91, then 82.81, and falls below 10 in the 25th frame.
    setX(x() + (mChangePos - x()) * SLIDE_IN_SHARE);
    const DuziAni* foe = opponent();
    // Measured by side, so an opponent already passed gives a negative distance and also ends the
    // slide.
    const bool close = foe && (mMyFlag ? foe->x() - x() : x() - foe->x()) < InArena::DUZI_DEFAULT_DIST;
    if (std::abs(mChangePos - x()) >= SLIDE_ARRIVED && !close) return;
    setArenaStatus(ARENA_STATUS_ACTIVE);
    ani(AniMgr::ANI_DEFAULT);
    mActT = DUZI_ATT_SPEED;
}

void DuziAni::slideOutStep() {
    // Slower than sliding in: a gap of 100 px takes 38 frames to fall below 10.
    setX(x() + (mChangePos - x()) * SLIDE_OUT_SHARE);
    if (std::abs(mChangePos - x()) >= SLIDE_ARRIVED) return;
    setArenaStatus(ARENA_STATUS_DEACTIVE);
    ani(AniMgr::ANI_DEFAULT);
}

// A benched fighter regains a share of its full life per interval, rounded up and capped at mMsta.
// The timer restarts before the life is checked, so it keeps running at full life too.
void DuziAni::benchStep() {
    mActT -= mSpeedMul;
    if (mActT > 0) return;
    mActT = DuziMgr::LIFE_UP_T;
    // A knocked-out partner stays at 0.
    if (mSta <= 0 || mSta >= mMsta) return;
    mSta = std::min(mMsta, mSta + static_cast<int>(std::ceil(mMsta * DuziMgr::LIFE_UP_PER)));
    if (mInArena) mInArena->updateLifeBar(mMyFlag, mIdx);
}

// Leaves mActT alone, so a blow started here does not delay the timed one.
void DuziAni::actAttack() {
    if (mNowAni == AniMgr::ANI_DEFAULT) ani(AniMgr::ANI_ATTACK);
}

void DuziAni::showAlertMark() {
    // Keeps the sign of the scale so that a mirrored mark stays mirrored: it grows from -0.2 to
    // -1.
    const double side = mAlertMark->scaleX() < 0 ? -1 : 1;
    mAlertMark->setVisible(true);
    mAlertMark->setScaleX(ALERT_FROM_SCALE * side);
    mAlertMark->setScaleY(ALERT_FROM_SCALE);
    platform::Tween::to(mAlertMark, ALERT_GROW_SECONDS, {{"scaleX", side}, {"scaleY", 1.0}},
                        {.ease = platform::Ease::elasticOut});
    if (brachiCry(mDuziCode))
        fightCry(SoundMgr::SOUND_CRY_BRACHI_LONG_0, SoundMgr::SOUND_CRY_BRACHI_LONG_1);
    else
        fightCry(SoundMgr::SOUND_CRY_TYRANO_LONG_0, SoundMgr::SOUND_CRY_TYRANO_LONG_1);
}

void DuziAni::hideAlertMark() {
    // Stops a growth still under way; the next showing starts over from the small scale, whatever
    // size was left.
    platform::Tween::killTweensOf(mAlertMark);
    mAlertMark->setVisible(false);
}

void DuziAni::duziEffAni(const std::string& name) {
    if (ArenaDuziEffSp* layer = duziEffSp()) layer->ani(name);
}
