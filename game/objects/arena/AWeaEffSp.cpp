/*
 * Owns one side's effects and routes each fire name to the right one. The bomb and the dinopower
 * shot are made with the layer, while init adds an actor's own effect in the slot given by its
 * index. Fire only selects; the effect itself checks the name, and the bomb calls back to getSpAtt
 * for its damage. The speed factor is stored here as well, so that effects made later start with
 * the current one.
 */
#include "objects/arena/AWeaEffSp.hpp"

#include <algorithm>
#include <cmath>

#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/random/Random.hpp"

AWeaEffSp::AWeaEffSp(InArena& inArena, bool myFlag) : mInArena(inArena), mMyFlag(myFlag) {
    setTouchable(false);
    mMisWeaEff = make("mis", "mis");
    if (myFlag || ArenaMgr::getInstance().getBType() == ArenaMgr::BTYPE_2ON2)
        mPowerShootAni = make("power", "power");
}

AWeaEffSp::~AWeaEffSp() {
    destroy();
}

AWeaEffPtr AWeaEffSp::make(const std::string& kind, const std::string& role) {
    auto effect = std::make_shared<AWeaEff>(mInArena, *this, mMyFlag, kind, role);
    effect->setSpeedMul(mSpeedMul);
    addChild(effect);
    return effect;
}

// Takes the slot by reference and empties it, so fire and setSpeedMul skip it afterwards.
void AWeaEffSp::free(AWeaEffPtr& effect) {
    if (!effect) return;
    effect->destroy();
    effect->removeFromParent(false);
    effect->dispose();
    effect.reset();
}

// The bomb-power upgrade percentage of the side's lab level; a stage foe has none. Another
// player's level is held to the table here too, whatever came in with the search.
int AWeaEffSp::bombPercent() const {
    // The table's highest level bounds both sides, so the percentage is not looked up for a level
    // outside 0 to maxLevel.
    const int maxLevel = DataMgr::SKILL_MAX_LV[DataMgr::SKILL_UPG_MISS_POW];
    if (mMyFlag) {
        const int level =
            std::clamp(DataMgr::getInstance().getSkillLv(DataMgr::SKILL_UPG_MISS_POW), 0, maxLevel);
        return DataMgr::getSkillUpgPer(DataMgr::SKILL_UPG_MISS_POW, level);
    }
    const ArenaMgr& state = ArenaMgr::getInstance();
    if (!state.isArenaBattle()) return 0;
    return DataMgr::getSkillUpgPer(DataMgr::SKILL_UPG_MISS_POW, std::clamp(state.enSkillUp0(), 0, maxLevel));
}

void AWeaEffSp::init(DuziAni& actor) {
    // Whole percentages: 100 + P, counted in integers.
    mSpAtt = BASE_SP_ATT + bombPercent();
    // Index 0 uses the first slot and any other index the second, the same rule as in fire.
    const int slot = actor.idx() == 0 ? 0 : 1;
    const std::string& code = actor.duziCode();
    AWeaEffPtr* target = nullptr;
    std::string role;
    if (code == DuziMgr::BRACHIO) {
        target = &_duziDashWeaEff[static_cast<std::size_t>(slot)];
        role = "dash";
    } else if (code == DuziMgr::MOSA || code == DuziMgr::IRON_TREX) {
        target = &_duziSuperWeaEff[static_cast<std::size_t>(slot)];
        role = "super";
    }
    // A dinobot without an effect of its own still had the bomb power set above; its slots stay as
    // they were.
    if (!target) return;
    // A second init for the same slot frees the old effect before the new one replaces it.
    free(*target);
    *target = make(code, role);
    // Two dinobots with the same code enter it once, so destroyEff names each code's atlas a
    // single time.
    if (std::find(mDcodeArr.begin(), mDcodeArr.end(), code) == mDcodeArr.end()) mDcodeArr.push_back(code);
}

void AWeaEffSp::fire(const std::string& name, DuziAni& actor) {
    const std::size_t slot = actor.idx() == 0 ? 0 : 1;
    AWeaEff* effect = nullptr;
    if (name == "mis")
        effect = mMisWeaEff.get();
    else if (name == "power1" || name == "power2" || name == "power3")
        effect = mPowerShootAni.get();
    else if (name == "meteo")
        effect = _duziDashWeaEff[slot].get();
    else if (name == "super")
        effect = _duziSuperWeaEff[slot].get();
    // The pointer is null where the side has no such effect, such as the enemy's dinopower shot
    // outside a 2-on-2 battle; the request is then dropped.
    if (effect) effect->fire(name, actor);
}

// Both parts are rounded down separately. With a bomb power of 103 and r = 0.5 the fixed part is
// 412 / 5 = 82 and the rolled part 20.6, so 20, which makes 102. Each call takes a new random
// number, so two calls for one bomb could give different damage.
AttackValue AWeaEffSp::getSpAtt() {
    const double r = platform::Random::gameplay().next();
    // floor(P x 0.8) + floor(r x P x 0.4), with the fixed parts kept in integers.
    const int amount = mSpAtt * 4 / 5 + static_cast<int>(std::floor(r * (2 * mSpAtt) / 5));
    return {AttackValue::KIND_NORMAL, amount, 1};
}

void AWeaEffSp::setSpeedMul(double s) {
    mSpeedMul = s;
    for (const AWeaEffPtr* e : {&mMisWeaEff, &mPowerShootAni, &_duziDashWeaEff[0], &_duziDashWeaEff[1],
                                &_duziSuperWeaEff[0], &_duziSuperWeaEff[1]})
        if (*e) (*e)->setSpeedMul(s);
}

// The effects go before the atlases, since their skeletons come from them. The bomb and the
// dinopower shot stay usable.
void AWeaEffSp::destroyEff() {
    for (AWeaEffPtr* e :
         {&_duziDashWeaEff[0], &_duziDashWeaEff[1], &_duziSuperWeaEff[0], &_duziSuperWeaEff[1]})
        free(*e);
    if (!mDcodeArr.empty()) AniMgr::getInstance().destroyDuziSkillAni(mDcodeArr);
}

void AWeaEffSp::destroy() {
    destroyEff();
    free(mMisWeaEff);
    free(mPowerShootAni);
    // The layer's life is over: a later teardown must not free atlases a new visit loaded.
    mDcodeArr.clear();
}
