#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"

// Every action tests the battle first and asks the fighter last, since the fighter's own test
// already starts the move. A refused action changes nothing, whoever calls it: the buttons
// that hide while an action cannot run are no guard of their own.

namespace {

// The enemy switches on half of its chances, and only to a partner with more HP.
constexpr double EN_CHANGE_CHANCE = 0.5;

}  // namespace

bool InArena::hasHp(const DuziAni* fighter) {
    return fighter && fighter->sta() > 0;
}

bool InArena::staggered(const DuziAni& fighter) {
    const std::string& now = fighter.getNowAni();
    return fighter.getSuperFlag() || now == AniMgr::ANI_DAMAGE || now == AniMgr::ANI_DAMAGE2;
}

// No super pause runs, the player has not paused and the battle is on.
bool InArena::calm() const {
    return mMySuperPauseT <= 0 && mEnSuperPauseT <= 0 && !mPauseFlag && mPlayStatus == PLAY_BATTLE;
}

// Neither side's dinopower shot is readied or plays.
bool InArena::noPower() const {
    return !mReadyDuziPowerFlag && !mUsedDuziPowerFlag && !mEnReadyDuziPowerFlag && !mEnUsedDuziPowerFlag;
}

// The fighter in play has HP, is not frozen and is not dashing.
bool InArena::canAct(const DuziAni* fighter) const {
    return hasHp(fighter) && !fighter->iceFlag() && fighter->getNowAni() != AniMgr::ANI_DASH_ATTACK;
}

bool InArena::actDash() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !hasHp(mMyDuzi) || !state.chkMySkillActive(ArenaMgr::SKILL_DASH))
        return false;
    if (!mMyDuzi->actDash()) return false;
    toTop(*mMyDuzi);
    state.useMySkill(ArenaMgr::SKILL_DASH, mMyDuzi->dashDuziMaxT());
    return true;
}

bool InArena::actEnDash() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !hasHp(mEnDuzi) || !state.chkEnSkillActive(ArenaMgr::SKILL_DASH))
        return false;
    if (!mEnDuzi->actDash()) return false;
    toTop(*mEnDuzi);
    state.useEnSkill(ArenaMgr::SKILL_DASH, mEnDuzi->dashDuziMaxT());
    return true;
}

bool InArena::readySuper() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !canAct(mMyDuzi) || !state.chkMySkillActive(ArenaMgr::SKILL_SUPER))
        return false;
    if (!mMyDuzi->readySuper()) return false;
    state.useMySkill(ArenaMgr::SKILL_SUPER, mMyDuzi->superDuziMaxT());
    return true;
}

// Asked by the enemy's own step only. A fighter that cannot wind up (one waiting to switch)
// still spends the cool-down.
bool InArena::readyEnSuper() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (mPlayStatus != PLAY_BATTLE || !canAct(mEnDuzi) || !state.chkEnSkillActive(ArenaMgr::SKILL_SUPER))
        return false;
    mEnDuzi->readySuper();
    state.useEnSkill(ArenaMgr::SKILL_SUPER, mEnDuzi->superDuziMaxT());
    return true;
}

// A bomb may be thrown by a frozen fighter, but not while it dashes; it waits for its cool-down.
bool InArena::readyWeapon() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !hasHp(mMyDuzi) || mMyDuzi->getNowAni() == AniMgr::ANI_DASH_ATTACK)
        return false;
    if (state.getMyMissNum() <= 0 || !state.chkMySkillActive(ArenaMgr::SKILL_WEAPON)) return false;
    showSuperEffect(true);
    mSuperWeaponFlag = true;
    state.decMyMissNum();
    return true;
}

bool InArena::readyEnWeapon() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !hasHp(mEnDuzi) || mEnDuzi->getNowAni() == AniMgr::ANI_DASH_ATTACK)
        return false;
    if (state.getEnMissNum() <= 0 || !state.chkEnSkillActive(ArenaMgr::SKILL_WEAPON)) return false;
    showSuperEffect(false);
    mEnSuperWeaponFlag = true;
    state.decEnMissNum();
    return true;
}

// A switch needs both of the side's fighters with HP: a knocked-out partner never comes back.
bool InArena::changeMyDuzi() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !state.chkMySkillActive(ArenaMgr::SKILL_CHANGE)) return false;
    if (!hasHp(mEnDuzi) || mVMyDuzi.size() < 2 || !hasHp(mVMyDuzi[0].get()) || !hasHp(mVMyDuzi[1].get()))
        return false;
    if (!mMyDuzi->readyChange()) return false;
    state.useMySkill(ArenaMgr::SKILL_CHANGE);
    return true;
}

bool InArena::changeEnDuzi() {
    ArenaMgr& state = ArenaMgr::getInstance();
    if (!calm() || !noPower() || !hasHp(mEnDuzi) || !state.chkEnSkillActive(ArenaMgr::SKILL_CHANGE))
        return false;
    if (mVEnDuzi.size() < 2 || !hasHp(mVEnDuzi[0].get()) || !hasHp(mVEnDuzi[1].get())) return false;
    if (platform::Random::gameplay().next() >= EN_CHANGE_CHANCE) return false;
    const DuziAni& partner = *mVEnDuzi[mEnDuzi == mVEnDuzi[0].get() ? 1 : 0];
    if (mEnDuzi->sta() >= partner.sta()) return false;
    if (!mEnDuzi->readyChange()) return false;
    state.useEnSkill(ArenaMgr::SKILL_CHANGE);
    return true;
}

// The shot is readied now and fires when its super pause ends.
void InArena::useDuziPower() {
    if (!calm() || mEnReadyDuziPowerFlag || mEnUsedDuziPowerFlag || !canAct(mMyDuzi) || staggered(*mMyDuzi))
        return;
    if (ArenaMgr::getInstance().getDuziPowerLevel(true) <= 0) return;
    mReadyDuziPowerFlag = true;
    showSuperEffect(true, false);
    readyPowerLight();
}

// Never while the player's shot is readied or plays: one shot at a time.
bool InArena::enUseDuziPower() {
    if (!calm() || mReadyDuziPowerFlag || mUsedDuziPowerFlag || !canAct(mEnDuzi) || staggered(*mEnDuzi))
        return false;
    if (ArenaMgr::getInstance().getDuziPowerLevel(false) <= 0) return false;
    mEnReadyDuziPowerFlag = true;
    showSuperEffect(false, false);
    readyPowerLight();
    return true;
}
