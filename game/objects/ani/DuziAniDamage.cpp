/*
 * Rolls the damage a fighter deals and works out what a hit does to the one that takes it. The two
 * attack getters only compute, while damageAttack() changes state in a fixed order: refusal,
 * charge, combo, life, then either the knock-out or the effects and the tint. Effects do not move
 * the fighter themselves; they set flags and add to mPushDist, which the frame steps of the fight
 * use up later.
 */
#include <cmath>

#include <nlohmann/json.hpp>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/random/Random.hpp"
#include "screens/InArena.hpp"

namespace {

// A roll lies between 80 % and just under 120 % of the attack it is made on.
constexpr double ROLL_BASE = 0.8;
constexpr double ROLL_SPREAD = 0.4;

// Tints of a hit: the white flash, and the blue of ice and shock (channels may exceed 1).
constexpr double FLASH = 10;
constexpr double FLASH_SECONDS = 0.15;
constexpr double SHOCK_SECONDS = 0.2;
constexpr double ICE_R = 1;
constexpr double ICE_G = 20;
constexpr double ICE_B = 50;

// Damage numbers stand around the fighter's head.
constexpr double NUMBER_DX = -50;
constexpr double NUMBER_SPREAD_X = 100;
constexpr double NUMBER_DY = -110;
constexpr double NUMBER_SPREAD_Y = 30;

const char* const DAMAGE_MY = "MY";
const char* const DAMAGE_EN = "EN";
const char* const DAMAGE_MISS = "MS";

int rollOn(double attack, double m) {
    const double r = platform::Random::gameplay().next();
    const double d = std::floor(ROLL_BASE * attack) + std::floor(r * ROLL_SPREAD * attack);
    return static_cast<int>(std::floor(d * m));
}

// The name of an effect entry ([name] or [name, value]); "" for anything else.
std::string effectName(const nlohmann::json& entry) {
    if (!entry.is_array() || entry.empty() || !entry[0].is_string()) return "";
    return entry[0].get<std::string>();
}

// A missing or non-numeric value counts as 0, so a push without one adds no distance.
double effectValue(const nlohmann::json& entry) {
    if (!entry.is_array() || entry.size() < 2 || !entry[1].is_number()) return 0;
    return entry[1].get<double>();
}

void hitSound(const char* id) {
    SoundMgr::getInstance().playSound(id);
}

}  // namespace

// Draws two gameplay numbers, the roll first and the critical chance second; swapping them would
// change the result for the same random sequence.
AttackValue DuziAni::getAtt(double m) {
    int d = rollOn(mAtt, m);
    if (mCtp > platform::Random::gameplay().next())
        return {AttackValue::KIND_CRITICAL, static_cast<int>(std::floor(d * mCtd)), 1};
    return {AttackValue::KIND_NORMAL, d, 1};
}

// Takes a single draw and is never critical. The third value carries the skill's multiplier, where
// a normal attack has 1.
AttackValue DuziAni::getSkillAtt(double m) {
    return {AttackValue::KIND_NORMAL, rollOn(mDuziSkillAtt, m), m * mDuziSkillMul};
}

// Returns true once a hit is taken, even with amount 0. A refused hit returns false and leaves
// life, charge and combo alone.
bool DuziAni::damageAttack(const std::string& kind, int amount, const nlohmann::json& effects,
                           double charge) {
    if (!mInArena || mInArena->chkGameover()) return false;
    if (mSta <= 0) return false;
    // Number positions draw from the cosmetic generator so that showing them does not shift the
    // rolls of the fight.
    platform::Random& cosmetic = platform::Random::cosmetic();
    auto showNumber = [&](const char* numberKind, int value) {
        const double nx = x() + NUMBER_DX + cosmetic.next() * NUMBER_SPREAD_X;
        const double ny = y() + NUMBER_DY + cosmetic.next() * NUMBER_SPREAD_Y;
        mInArena->showDamageObj(numberKind, value, nx, ny);
    };
    if (mMissFlag) {
        if (amount > 0) showNumber(DAMAGE_MISS, amount);
        return false;
    }
    if (mSuperFlag) {
        showNumber(DAMAGE_MISS, amount);
        duziEffAni("shield");
        return false;
    }

    // Only the first entry can mark a blow as half of a two-hit attack. Each half brings half the
    // charge, so the pair adds up to one.
    const std::string first = effects.is_array() && !effects.empty() ? effectName(effects[0]) : "";
    const bool half = first == "1/2" || first == "2/2";
    // The charge goes to the attacker's side whatever the damage.
    ArenaMgr::getInstance().incDuziPower(!mMyFlag, half ? charge * 0.5 : charge);

    // Plain single blows restart the attacker's count every second hit, two-hit blows at the
    // first half of the next one; every other hit builds on it.
    if (first.empty() && (!effects.is_array() || effects.empty())) {
        // With the flag down, a first blow raises it and builds on the count; the second resets
        // the count, lowers the flag and is then counted as 1 by incCombo().
        if (mNormalComboDamageFlag) mInArena->resetCombo(mMyFlag);
        mNormalComboDamageFlag = !mNormalComboDamageFlag;
    } else if (first == "1/2") {
        if (mNormalComboDamageFlag) {
            mNormalComboDamageFlag = false;
            mInArena->resetCombo(mMyFlag);
        }
    } else if (first == "2/2") {
        // The "1/2" branch leaves the flag down, so this raises it and the next "1/2" resets the
        // count.
        mNormalComboDamageFlag = !mNormalComboDamageFlag;
    } else {
        // A list whose first entry has no readable name also ends here, not among the plain blows.
        mNormalComboDamageFlag = false;
    }
    mInArena->incCombo(mMyFlag);

    if (amount > 0) {
        // Criticals ignore mDef. Otherwise defence comes off before halving: 30 against 5 leaves
        // 25, and a half blow deals 13. The floor of 1 lets strong defence never cancel a blow.
        if (kind == AttackValue::KIND_CRITICAL) {
            hitSound(SoundMgr::SOUND_CRI);
            if (half) amount = static_cast<int>(std::ceil(amount * 0.5));
            showNumber(AttackValue::KIND_CRITICAL, amount);
        } else {
            amount -= mDef;
            if (half) amount = static_cast<int>(std::ceil(amount * 0.5));
            if (amount < 1) amount = 1;
            showNumber(mMyFlag ? DAMAGE_MY : DAMAGE_EN, amount);
        }
        mSta -= amount;
        mInArena->updateLifeBar(mMyFlag, mIdx);
    }

    // Leaves before the effects, so no reaction animation can replace the dying one.
    if (mSta <= 0) {
        knockOut();
        return true;
    }
    // Shock colours only the hit that brings it, so the flag is cleared before the new effects are
    // read.
    mShockFlag = false;
    // A fighter waiting to switch out takes the damage without reaction or push.
    if (mArenaStatus == ARENA_STATUS_ACTIVE && effects.is_array())
        for (const nlohmann::json& entry : effects) applyEffect(entry);
    // Must follow the effects, because the tint depends on the ice and shock flags they set.
    flashTint();
    if (mAutoFlag && !mMyFlag && ArenaMgr::getInstance().isArenaBattle() && !mReadyFlag)
        mInArena->changeEnDuzi();
    return true;
}

void DuziAni::cancelReady() {
    if (!mReadyFlag) return;
    mReadyFlag = false;
    hitSound(SoundMgr::SOUND_SUPER_CANCEL);
    duziEffAni("shield_break");
}

// Names without a branch, such as "1/2", change nothing here.
void DuziAni::applyEffect(const nlohmann::json& entry) {
    const std::string name = effectName(entry);
    auto react = [this](const char* state) {
        ani(state);
        cancelReady();
        hideAlertMark();
    };
    if (name == "hit") {
        // A hit thaws the fighter: the ice left mSpeedMul untouched, so it can be handed back as
        // it is.
        if (mIceFlag) {
            mIceFlag = false;
            setSpeedMul(mSpeedMul);
        }
        react(AniMgr::ANI_DAMAGE2);
    } else if (name == "week_hit") {
        react(AniMgr::ANI_DAMAGE);
    } else if (name == "dash") {
        // The distance is added in any case; the reaction plays only over these animations, so
        // others, such as a super, run on.
        mPushDist += effectValue(entry);
        const std::string& now = mNowAni;
        if (now == AniMgr::ANI_DEFAULT || now == AniMgr::ANI_WALK || now == AniMgr::ANI_ATTACK ||
            now == AniMgr::ANI_DAMAGE || now == AniMgr::ANI_DAMAGE2 || now == AniMgr::ANI_DASH_ATTACK)
            react(AniMgr::ANI_DAMAGE);
    } else if (name == "push") {
        mPushDist += effectValue(entry);
    } else if (name == "ice") {
        // While ANI_DAMAGE2 stands, autoAttackStep() returns before its timer moves.
        react(AniMgr::ANI_DAMAGE2);
        // The time scale alone freezes it; the speed factor stays for the thaw.
        mSkeleton->setTimeScale(0);
        applyExtras([](platform::SkeletonAnimation& extra) { extra.setTimeScale(0); });
        mIceFlag = true;
    } else if (name == "shock") {
        mShockFlag = true;
    }
}

// Passing white overrides both ice and shock, which knockOut() uses. The ice tint starts no fade
// and so stays on the fighter.
void DuziAni::flashTint(bool white) {
    platform::Skeleton& sk = mSkeleton->skeleton();
    // A fade still running would overwrite the new colour.
    platform::Tween::killTweensOf(mSkeleton);
    if (!white && mIceFlag) {
        sk.setColor(ICE_R, ICE_G, ICE_B);
        return;
    }
    double seconds = FLASH_SECONDS;
    platform::EaseFunction ease = platform::Ease::DEFAULT;
    if (!white && mShockFlag) {
        sk.setColor(ICE_R, ICE_G, ICE_B);
        seconds = SHOCK_SECONDS;
        ease = platform::Ease::circIn;
    } else {
        sk.setColor(FLASH, FLASH, FLASH);
    }
    using platform::TweenProperty;
    platform::Tween::to(mSkeleton, seconds,
                        {TweenProperty::custom(
                             "r", [&sk] { return sk.r(); }, [&sk](double v) { sk.setR(v); }, 1),
                         TweenProperty::custom(
                             "g", [&sk] { return sk.g(); }, [&sk](double v) { sk.setG(v); }, 1),
                         TweenProperty::custom(
                             "b", [&sk] { return sk.b(); }, [&sk](double v) { sk.setB(v); }, 1)},
                        {.ease = ease});
}

// Clears mReadyFlag directly, since cancelReady() would add its sound and shield break. The screen
// is told last, when life and status are already final.
void DuziAni::knockOut() {
    flashTint(true);
    mSta = 0;
    ani(AniMgr::ANI_DIE);
    mReadyFlag = false;
    setArenaStatus(ARENA_STATUS_DIE);
    hideAlertMark();
    mInArena->dieDuzi(mMyFlag, mIdx);
}
