#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ArenaDuziEffSp.hpp"
#include "objects/arena/ComboObj.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"

namespace {

// A switch sends the partner in from 800 px behind the leaving fighter to 50 px behind its place.
constexpr double CHANGE_FAR = 800;
constexpr double CHANGE_BEHIND = 50;
// A dinopower hit moves its victim this far back; its amount spreads from 80 % to 120 %.
constexpr double POWER_PUSH = 4;
constexpr double POWER_BASE = 0.8;
constexpr double POWER_SPREAD = 0.4;

bool boxesMeet(const platform::DisplayObject& a, const platform::DisplayObject& b,
               const platform::DisplayObject* space) {
    return !a.getBounds(space).intersection(b.getBounds(space)).isEmpty();
}

}  // namespace

void InArena::initFighters(std::vector<DuziPtr> my, std::vector<DuziPtr> en) {
    clearBattle();
    // One fighter a side, or a main and a partner a side; anything else is cut to what pairs.
    const std::size_t count = std::min({my.size(), en.size(), std::size_t{2}});
    my.resize(count);
    en.resize(count);
    if (count == 0 || std::find(my.begin(), my.end(), nullptr) != my.end() ||
        std::find(en.begin(), en.end(), nullptr) != en.end())
        return;
    if (!mDuziSp) {
        mDuziSp = std::make_shared<platform::Sprite>();
        addChild(mDuziSp);
        mMyDuziEffSp = std::make_shared<ArenaDuziEffSp>();
        mEnDuziEffSp = std::make_shared<ArenaDuziEffSp>();
        mEnDuziEffSp->setScaleX(-1);
        for (const auto& layer : {mMyDuziEffSp, mEnDuziEffSp}) {
            layer->setTouchable(false);
            addChild(layer);
        }
    }
    mVMyDuzi = std::move(my);
    mVEnDuzi = std::move(en);
    auto face = [](DuziAni& fighter, int dir) {
        fighter.setDir(dir);
        fighter.setNscale(ARENA_DUZI_SCALE);
        fighter.setBrightnese(1);
    };
    for (const auto& f : mVMyDuzi) face(*f, 1);
    for (const auto& f : mVEnDuzi) face(*f, -1);
    // The player's side draws in front.
    for (const auto& f : mVEnDuzi) mDuziSp->addChild(f);
    for (const auto& f : mVMyDuzi) mDuziSp->addChild(f);

    for (std::size_t k = 0; k < count; ++k) {
        const int status = k == 0 ? DuziAni::ARENA_STATUS_ACTIVE : DuziAni::ARENA_STATUS_DEACTIVE;
        for (const bool mine : {true, false}) {
            DuziAni& f = mine ? *mVMyDuzi[k] : *mVEnDuzi[k];
            f.init(status);
            f.initArenaDuzi(this, mine, !mine);
            f.setDuziEffSp(mine ? mMyDuziEffSp.get() : mEnDuziEffSp.get());
            f.setIdx(static_cast<int>(k));
            f.makeAlert();
        }
    }
    mMyDuzi = mVMyDuzi[0].get();
    mEnDuzi = mVEnDuzi[0].get();
    mPlayStatus = PLAY_READY;
    setSpeedMul(1);
    initHud();
}

void InArena::clearBattle() {
    for (const auto& list : {mVMyDuzi, mVEnDuzi})
        for (const auto& f : list) f->removeFromParent(false);
    mVMyDuzi.clear();
    mVEnDuzi.clear();
    mMyDuzi = mEnDuzi = nullptr;
    mPlayStatus = PLAY_READY;
    mPauseFlag = mWinFlag = false;
    mMySuperPauseT = mEnSuperPauseT = 0;
    mReadyDuziPowerFlag = _usedDuziPowerFlag = mEnReadyDuziPowerFlag = _enUsedDuziPowerFlag = false;
    mSuperWeaponFlag = mEnSuperWeaponFlag = false;
    mSpeedMul = 1;
}

void InArena::startArena() {
    mPlayStatus = PLAY_BATTLE;
    ArenaMgr& state = ArenaMgr::getInstance();
    if (state.isArenaBattle()) state.useEnSkill(ArenaMgr::SKILL_CHANGE);
}

bool InArena::chkGameover() const {
    return mPlayStatus == PLAY_END || mPlayStatus == PLAY_DIE_CHANGE;
}

void InArena::setSpeedMul(double m) {
    mSpeedMul = m;
    for (const auto& list : {mVMyDuzi, mVEnDuzi})
        for (const auto& f : list) f->setSpeedMul(m);
    mMyComboObj->setSpeedMul(m);
    mEnComboObj->setSpeedMul(m);
}

void InArena::enterHandler() {
    if (mPauseFlag) return;
    if (mMySuperPauseT > 0) {
        mMySuperPauseT -= mSpeedMul;
        if (mMySuperPauseT <= 0) {
            mMySuperPauseT = 0;
            endSuperPause(true);
        }
        return;
    }
    if (_usedDuziPowerFlag || _enUsedDuziPowerFlag) {
        stepHud(true);
        return;
    }
    if (mEnSuperPauseT > 0) {
        mEnSuperPauseT -= mSpeedMul;
        if (mEnSuperPauseT <= 0) {
            mEnSuperPauseT = 0;
            endSuperPause(false);
        }
        return;
    }
    mMyComboObj->enterHandler();
    mEnComboObj->enterHandler();
    if (mPlayStatus == PLAY_BATTLE) {
        // Benched fighters step too: they regenerate.
        for (std::size_t k = 0; k < mVMyDuzi.size(); ++k) {
            mVMyDuzi[k]->enterHandler();
            mVEnDuzi[k]->enterHandler();
        }
    }
    ArenaMgr::getInstance().enterHandler();
    stepHud(false);
}

bool InArena::chkDuziAttackDist(const DuziAni& dino) const {
    if (&dino == mMyDuzi && hasHp(mEnDuzi)) return boxesMeet(*dino.attMoveQd(), *mEnDuzi->hitQd(), this);
    if (&dino == mEnDuzi && hasHp(mMyDuzi)) return boxesMeet(*dino.attMoveQd(), *mMyDuzi->hitQd(), this);
    return false;
}

void InArena::showSuperEffect(bool mine, bool portrait) {
    DuziAni* fighter = mine ? mMyDuzi : mEnDuzi;
    if (!fighter) return;
    fighter->duziEffAni("super");
    (mine ? mMySuperPauseT : mEnSuperPauseT) = SUPER_PAUSE_T;
    if (portrait) note(mine ? "showMySuperChar" : "showEnSuperChar", fighter);
    pauseAllAni();
    note("showBgMk", nullptr);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_SUPER_ON);
}

void InArena::endSuperPause(bool mine) {
    DuziAni* fighter = mine ? mMyDuzi : mEnDuzi;
    if (!fighter) return;
    ArenaMgr& state = ArenaMgr::getInstance();
    bool& readied = mine ? mReadyDuziPowerFlag : mEnReadyDuziPowerFlag;
    if (readied) {
        // The shooter runs again; the other side stays frozen until the shot ends.
        readied = false;
        (mine ? _usedDuziPowerFlag : _enUsedDuziPowerFlag) = true;
        fighter->continueGame();
        fighter->ani(AniMgr::ANI_DUZI_POWER);
        const int level = state.getDuziPowerLevel(mine);
        if (level >= 1 && level <= 3) fireDuziWeapon(mine, "power" + std::to_string(level), *fighter);
        if (mine)
            state.useDuziPower();
        else
            state.useEnDuziPower();
        return;
    }
    note(mine ? "hideMySuperChar" : "hideEnSuperChar", fighter);
    if (mine) continueAllAni();
    bool& bomb = mine ? mSuperWeaponFlag : mEnSuperWeaponFlag;
    if (bomb) {
        bomb = false;
        fireDuziWeapon(mine, "mis", *fighter);
        if (mine)
            state.useMySkill(ArenaMgr::SKILL_WEAPON);
        else
            state.useEnSkill(ArenaMgr::SKILL_WEAPON);
        hideBgMk();
    } else {
        fighter->actSuper();
        toTop(*fighter);
    }
    if (!mine) continueAllAni();
}

void InArena::pauseAllAni() {
    for (DuziAni* f : {mMyDuzi, mEnDuzi})
        if (f) f->pauseGame();
}

void InArena::continueAllAni() {
    for (DuziAni* f : {mMyDuzi, mEnDuzi})
        if (f) f->continueGame();
}

bool InArena::pauseGame() {
    if (mPlayStatus != PLAY_BATTLE || mMySuperPauseT > 0 || mEnSuperPauseT > 0 || _usedDuziPowerFlag ||
        mReadyDuziPowerFlag || mEnReadyDuziPowerFlag)
        return false;
    mPauseFlag = true;
    pauseAllAni();
    return true;
}

void InArena::continueGame() {
    continueAllAni();
    mPauseFlag = false;
}

void InArena::toTop(DuziAni& fighter) {
    if (mDuziSp && fighter.parent() == mDuziSp.get())
        mDuziSp->setChildIndex(&fighter, mDuziSp->numChildren() - 1);
}

void InArena::actChangeDuzi(bool mine, int idx) {
    std::vector<DuziPtr>& list = mine ? mVMyDuzi : mVEnDuzi;
    if (list.size() < 2 || idx < 0 || idx > 1) return;
    DuziAni& leaving = *list[idx];
    DuziAni& partner = *list[(idx + 1) % 2];
    const double side = mine ? -1 : 1;
    const double from = leaving.x();
    note(mine ? "swapMyLifeBar" : "swapEnLifeBar", &partner);
    swapHudLifeBar(mine, (idx + 1) % 2);
    leaving.actChange(DuziAni::ARENA_STATUS_CHANGE_OUT, from + side * CHANGE_FAR);
    (mine ? mMyDuzi : mEnDuzi) = &partner;
    partner.setX(from + side * CHANGE_FAR);
    partner.actChange(DuziAni::ARENA_STATUS_CHANGE_IN, from + side * CHANGE_BEHIND);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_D_SLIDEOUT1);
}

void InArena::updateLifeBar(bool mine, int idx) {
    const std::vector<DuziPtr>& list = mine ? mVMyDuzi : mVEnDuzi;
    if (idx < 0 || idx >= static_cast<int>(list.size())) return;
    const DuziAni& f = *list[idx];
    note("updateLifeBar", &f,
         std::string(mine ? "mine " : "enemy ") + std::to_string(idx) + " " + std::to_string(f.sta()) + "/" +
             std::to_string(f.msta()));
    showHudLifeBar(mine, idx, f);
}

void InArena::showDamageObj(const std::string& kind, int amount, double x, double y) {
    note("showDamageObj", nullptr,
         kind + " " + std::to_string(amount) + " " + std::to_string(static_cast<int>(std::floor(x))) + " " +
             std::to_string(static_cast<int>(std::floor(y))));
    showHudDamage(kind, amount, x, y);
}

void InArena::incCombo(bool damagedMine) {
    (damagedMine ? mEnComboObj : mMyComboObj)->incCombo();
}

void InArena::resetCombo(bool damagedMine) {
    (damagedMine ? mEnComboObj : mMyComboObj)->resetCombo();
}

void InArena::dieDuzi(bool mine, int idx) {
    const std::vector<DuziPtr>& list = mine ? mVMyDuzi : mVEnDuzi;
    if (idx < 0 || idx >= static_cast<int>(list.size())) return;
    const bool over = list.size() < 2 || !hasHp(list[(idx + 1) % 2].get());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DIE);
    note("lastEff", list[idx].get());
    mPlayStatus = over ? PLAY_END : PLAY_DIE_CHANGE;
    pauseAllAni();
    if (over) mWinFlag = !mine;
    list[idx]->duziEffAni("super");
    platform::Tween::delayedCall(
        DIE_SLOW_T,
        [this] {
            continueAllAni();
            setSpeedMul(DIE_SPEED_MUL);
        },
        this);
    if (!over)
        platform::Tween::delayedCall(
            DIE_CHANGE_T, [this, mine, idx] { endDieChange(mine, idx); }, this);
}

void InArena::endDieChange(bool mine, int idx) {
    setSpeedMul(1);
    mPlayStatus = PLAY_BATTLE;
    actChangeDuzi(mine, idx);
}

void InArena::powerHit(DuziAni* victim, double share, double away) {
    if (!victim) return;
    const double r = POWER_BASE + platform::Random::gameplay().next() * POWER_SPREAD;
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
    (mine ? _usedDuziPowerFlag : _enUsedDuziPowerFlag) = false;
    if (DuziAni* f = mine ? mMyDuzi : mEnDuzi) f->ani(AniMgr::ANI_DEFAULT);
    continueAllAni();
    hideBgMk();
    note("hidePowerEffAni", nullptr);
}

void InArena::offDuziPower() {
    offPower(true);
}

void InArena::enOffDuziPower() {
    offPower(false);
}
