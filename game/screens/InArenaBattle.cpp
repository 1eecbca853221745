/*
 * Turns what happens in a running battle into changes of fighters, bars, damage numbers and combo
 * counts, and lands and ends the dinopower shot. Where a method takes a side flag, the flag picks
 * that side's list, counter or pointer; the player's side has its back towards negative x, the
 * enemy's towards positive x. A switch moves the in-play pointer to the partner, so later reach
 * tests and shot hits go to that partner. The shot's hits pass through powerHit, and offPower
 * clears the flag that makes other actions refuse.
 */
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ADamageSpObj.hpp"
#include "objects/arena/AllSp.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/ComboObj.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaTopInter.hpp"

namespace {

// A switch sends the partner in from 800 px behind the leaving fighter to 50 px behind its place.
constexpr double CHANGE_FAR = 800;
constexpr double CHANGE_BEHIND = 50;
// A dinopower hit moves its victim this far back; its amount spreads from 80 % to 120 %.
constexpr double POWER_PUSH = 4;
constexpr double POWER_BASE = 0.8;
constexpr double POWER_SPREAD = 0.4;
constexpr double POWER_ZOOM = 1.6;

}  // namespace

bool InArena::chkGameover() const {
    return mPlayStatus == PLAY_END || mPlayStatus == PLAY_DIE_CHANGE;
}

// The side is told by address, so a benched fighter gets false wherever it stands, as does one
// whose opponent has no HP.
bool InArena::chkDuziAttackDist(const DuziAni& dino) const {
    if (&dino == mMyDuzi && hasHp(mEnDuzi)) return boxesMeet(*dino.attMoveQd(), *mEnDuzi->hitQd());
    if (&dino == mEnDuzi && hasHp(mMyDuzi)) return boxesMeet(*dino.attMoveQd(), *mMyDuzi->hitQd());
    return false;
}

void InArena::toTop(DuziAni& fighter) {
    // Only a child of the fighter layer can be reordered, so a fighter not placed there is left
    // alone; the last index draws in front.
    if (mDuziSp && fighter.parent() == mDuziSp.get())
        mDuziSp->setChildIndex(&fighter, mDuziSp->numChildren() - 1);
}

void InArena::actChangeDuzi(bool mine, int idx) {
    std::vector<std::shared_ptr<DuziAni>>& list = mine ? mVMyDuzi : mVEnDuzi;
    if (list.size() < 2 || idx < 0 || idx > 1) return;
    DuziAni& leaving = *list[idx];
    DuziAni& partner = *list[(idx + 1) % 2];
    const double side = mine ? -1 : 1;
    // Read before the leaving fighter is sent off, because both ends of the partner's path are
    // measured from here. For a player's fighter at x 300 the partner starts at -500 and heads for
    // 250.
    const double from = leaving.x();
    if (mTopInter) {
        if (mine)
            mTopInter->swapMyLifeBar(partner.idx());
        else
            mTopInter->swapEnLifeBar(partner.idx());
    }
    leaving.actChange(DuziAni::ARENA_STATUS_CHANGE_OUT, from + side * CHANGE_FAR);
    (mine ? mMyDuzi : mEnDuzi) = &partner;
    if (mObjSp) {
        if (mine)
            mObjSp->setMyDuzi(list[(idx + 1) % 2]);
        else
            mObjSp->setEnDuzi(list[(idx + 1) % 2]);
    }
    partner.setX(from + side * CHANGE_FAR);
    partner.actChange(DuziAni::ARENA_STATUS_CHANGE_IN, from + side * CHANGE_BEHIND);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_D_SLIDEOUT1);
}

void InArena::updateLifeBar(bool mine, int idx) {
    const std::vector<std::shared_ptr<DuziAni>>& list = mine ? mVMyDuzi : mVEnDuzi;
    if (idx < 0 || idx >= static_cast<int>(list.size()) || !mTopInter) return;
    const DuziAni& f = *list[static_cast<std::size_t>(idx)];
    // The cast keeps the fraction, so 150 of 200 HP gives 0.75; a maximum of 0 gives an empty bar
    // instead of a division by zero.
    const double ratio = f.msta() > 0 ? static_cast<double>(f.sta()) / f.msta() : 0;
    if (mine)
        mTopInter->setMyLifeBar(idx, ratio, f.sta());
    else
        mTopInter->setEnemyLifeBar(idx, ratio, f.sta());
}

void InArena::showDamageObj(const std::string& kind, int amount, double x, double y) {
    if (mDamageSpObj) mDamageSpObj->show(kind, x, y, amount);
}

void InArena::incCombo(bool damagedMine) {
    (damagedMine ? mEnComboObj : mMyComboObj)->incCombo();
}

void InArena::resetCombo(bool damagedMine) {
    (damagedMine ? mEnComboObj : mMyComboObj)->resetCombo();
}

void InArena::powerHit(DuziAni* victim, double share, double away) {
    if (!victim) return;
    const double r = POWER_BASE + platform::Random::gameplay().next() * POWER_SPREAD;
    // Measured from the victim's full HP, not from what is left: with 1000 HP and a share of 0.1
    // the blow is about 80 to 120.
    const int amount = static_cast<int>(std::ceil(victim->msta() * share * r));
    if (victim->damageAttack(AttackValue::KIND_CRITICAL, amount,
                             nlohmann::json::array({nlohmann::json::array({"hit"})}), 0))
        victim->setX(victim->x() + away);
}

void InArena::hitDuziPower(double share) {
    powerHit(mEnDuzi, share, POWER_PUSH);
}

void InArena::enHitDuziPower(double share) {
    powerHit(mMyDuzi, share, -POWER_PUSH);
}

void InArena::offPower(bool mine) {
    (mine ? mUsedDuziPowerFlag : mEnUsedDuziPowerFlag) = false;
    if (DuziAni* f = mine ? mMyDuzi : mEnDuzi) f->ani(AniMgr::ANI_DEFAULT);
    continueAllAni();
    hideBgMk();
    // Both sides share this one light, which works because only one shot may be readied or play at
    // a time.
    if (mPowerEffAni) mPowerEffAni->setVisible(false);
}

void InArena::offDuziPower() {
    offPower(true);
}

void InArena::enOffDuziPower() {
    offPower(false);
}

// A readied shot zooms in (the camera holds it to its widest) and lights the field.
void InArena::readyPowerLight() {
    setZoom(POWER_ZOOM);
    if (!mPowerEffAni) return;
    // Back to the setup pose first, so that no pose from the last showing remains.
    mPowerEffAni->skeleton().setToSetupPose();
    mPowerEffAni->state().setAnimationByName(0, "play_01", true);
    mPowerEffAni->setVisible(true);
}
