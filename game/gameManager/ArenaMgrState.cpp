// The battle state: skill cool-downs, dinopower gauges, napalm bombs and the arena
// opponent's header.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/PowerGaugeDisplay.hpp"
#include "util/ReplyValue.hpp"

namespace {

// A fill after a hit: the gain rounded up, held within the gauge. A charge that is not a
// positive number adds nothing.
int chargedFill(int fill, int max, double charge, int gain) {
    // The product is rounded up, so a small positive charge still moves the gauge: a charge of 2.5
    // at a gain of 5 gives 12.5 and adds 13.
    const double added = std::ceil(charge * gain);
    // Written as a negation because comparisons with NaN are false: a NaN fails added > 0 and
    // leaves here, where a test for added <= 0 would let it through.
    if (!(added > 0)) return fill;
    // The sum and the cap are worked out in double before the cast, so a huge charge ends at max
    // instead of overflowing int.
    return static_cast<int>(std::min(static_cast<double>(fill) + added, static_cast<double>(max)));
}

// A ratio exactly on a threshold already counts as the higher level. A gauge with no capacity
// reads as level 0 instead of dividing by zero.
int levelOf(int fill, int max) {
    const double ratio = max > 0 ? static_cast<double>(fill) / max : 0;
    if (ratio < ArenaMgr::DUZI_POWER_TIER0) return 0;
    if (ratio < ArenaMgr::DUZI_POWER_TIER1) return 1;
    if (ratio < ArenaMgr::DUZI_POWER_TIER2) return 2;
    return 3;
}

// The display is held weakly and may be gone. The fill is stored by the caller before this, so a
// missing display skips only the drawing.
void showGauge(const std::weak_ptr<PowerGaugeDisplay>& bar, int fill, int max) {
    const auto shown = bar.lock();
    if (!shown) return;
    // incDuziPower returns early when the fill has reached max, so with a fill of 0 or more max is
    // above 0 at this division.
    const double ratio = static_cast<double>(fill) / max;
    // The power light is only switched on here. Switching it off is left to emptyGauge, when the
    // power is spent.
    if (ratio >= ArenaMgr::DUZI_POWER_TIER0) shown->setPowerOn(true, true);
    shown->setPowerBar(ratio, true);
}

void emptyGauge(const std::weak_ptr<PowerGaugeDisplay>& bar) {
    const auto shown = bar.lock();
    if (!shown) return;
    shown->setPowerOn(false, true);
    shown->setPowerBar(0, true);
}

}  // namespace

// Counters that already exist are kept, so the winning streak in them carries over from one battle
// to the next. The cool-down lengths go back to their starting tables, which reinitArenaData does
// not do.
void ArenaMgr::initArena(std::string_view type) {
    mBType = std::string(type);
    if (!mCounters) mCounters.emplace();
    clearSkillTimes();
    mVMyDuziMaxT = MY_START_MAX_T;
    mVEnDuziMaxT = EN_START_MAX_T;
    initDuziPower();
}

void ArenaMgr::reinitArenaData() {
    const DataMgr& data = DataMgr::getInstance();
    if (mCounters) {
        mCounters->myMissNum = DataMgr::getSkillUpgPer(DataMgr::SKILL_UPG_MISS_NUM,
                                                       data.getSkillLv(DataMgr::SKILL_UPG_MISS_NUM));
        // In an arena battle the opponent's bomb count is left alone, because setEnUserData has
        // its own value for it.
        if (!isArenaBattle()) mCounters->enMisNum = STAGE_EN_MISS_NUM;
    }
    initDuziPower();
    clearSkillTimes();
}

// Zero means ready, so every slot on both sides can be used at once after this.
void ArenaMgr::clearSkillTimes() {
    mVMyDuziT.fill(0);
    mVEnDuziT.fill(0);
}

// ---- cool-downs ----

void ArenaMgr::enterHandler() {
    for (auto* side : {&mVMyDuziT, &mVEnDuziT}) {
        for (int& remaining : *side) {
            // Time left is lowered by speedMul a call and stops at 0: with 3 left and a step of 2
            // it goes to 1, then 0.
            if (remaining > 0) remaining = std::max(0, remaining - speedMul);
        }
    }
}

bool ArenaMgr::chkMySkillActive(int slot) const {
    return isSlot(slot) && mVMyDuziT[static_cast<std::size_t>(slot)] <= 0;
}

bool ArenaMgr::chkEnSkillActive(int slot) const {
    return isSlot(slot) && mVEnDuziT[static_cast<std::size_t>(slot)] <= 0;
}

// A max of -1 or less reuses the slot's last length; 0 or more replaces it for later uses too.
// Readiness is not tested, so a call during a cool-down starts it over.
void ArenaMgr::useMySkill(int slot, int max) {
    if (!isSlot(slot)) return;
    const auto at = static_cast<std::size_t>(slot);
    if (max > -1) mVMyDuziMaxT[at] = max;
    mVMyDuziT[at] = mVMyDuziMaxT[at];
}

void ArenaMgr::useEnSkill(int slot, int max) {
    if (!isSlot(slot)) return;
    const auto at = static_cast<std::size_t>(slot);
    if (max > -1) mVEnDuziMaxT[at] = max;
    mVEnDuziT[at] = mVEnDuziMaxT[at];
}

// The share of the cool-down still to wait: 50 left of 200 gives 0.25, and a ready slot gives 0.
double ArenaMgr::getMySkillBtnScale(int slot) const {
    if (!isSlot(slot)) return 0;
    const auto at = static_cast<std::size_t>(slot);
    // A slot used with no length has nothing left to wait for.
    if (mVMyDuziMaxT[at] <= 0) return 0;
    return static_cast<double>(mVMyDuziT[at]) / mVMyDuziMaxT[at];
}

// ---- dinopower ----

void ArenaMgr::initDuziPower() {
    mMyDuziPowerMax = DUZI_POWER_MAX;
    mEnDuziPowerMax = DUZI_POWER_MAX;
    mMyDuziPower = 0;
    mEnDuziPower = 0;
    const int percent = DataMgr::getInstance().getPowerNowPer(DataMgr::POWER_INC_UP);
    // The lab's percentage is added to the base gain and rounded up: a base of 10 with 25 percent
    // gives 12.5, stored as 13.
    mDuziIncP = static_cast<int>(std::ceil(duziIncDefaultP + duziIncDefaultP * (percent * 0.01)));
    // The opponent's own dinopower labs do not count: its gauge always fills at the base gain.
    mEnDuziIncP = duziIncDefaultP;
}

void ArenaMgr::incDuziPower(bool mine, double charge) {
    if (mine) {
        if (mMyDuziPower >= mMyDuziPowerMax) return;
        mMyDuziPower = chargedFill(mMyDuziPower, mMyDuziPowerMax, charge, mDuziIncP);
        showGauge(mArenaBotInter, mMyDuziPower, mMyDuziPowerMax);
        return;
    }
    // A stage battle's computer opponent has no dinopower.
    if (!isArenaBattle() || mEnDuziPower >= mEnDuziPowerMax) return;
    mEnDuziPower = chargedFill(mEnDuziPower, mEnDuziPowerMax, charge, mEnDuziIncP);
    showGauge(mArenaTopInter, mEnDuziPower, mEnDuziPowerMax);
}

int ArenaMgr::getDuziPowerLevel(bool mine) const {
    return mine ? levelOf(mMyDuziPower, mMyDuziPowerMax) : levelOf(mEnDuziPower, mEnDuziPowerMax);
}

// The whole gauge is spent whatever its level, so getDuziPowerLevel has to be read before this
// call; afterwards it gives 0.
void ArenaMgr::useDuziPower() {
    mMyDuziPower = 0;
    emptyGauge(mArenaBotInter);
}

void ArenaMgr::useEnDuziPower() {
    mEnDuziPower = 0;
    emptyGauge(mArenaTopInter);
}

// ---- bombs and the opponent ----

void ArenaMgr::decMyMissNum() {
    if (mCounters) --mCounters->myMissNum;
}

void ArenaMgr::decEnMissNum() {
    if (mCounters) --mCounters->enMisNum;
}

void ArenaMgr::setEnUserData(int tier, std::string nick, int win, const nlohmann::json& dev) {
    // Another player's values: held to the tables they index.
    mEnTier = std::clamp(tier, 0, TIER_MAX);
    mEnNick = std::move(nick);
    mEnWin = win;
    const auto level = [&dev](std::string_view key, int slot) {
        const int read = dev.is_object() ? reply::intAt(dev, key) : 0;
        // The upper bound is the highest level of the same skill in the lab, so each key must be
        // paired with its own slot.
        return std::clamp(read, 0, DataMgr::SKILL_MAX_LV[static_cast<std::size_t>(slot)]);
    };
    mEnSkillUp0 = level("skillUp0", DataMgr::SKILL_UPG_MISS_POW);
    // Two bombs plus one a level: level 1 gives 3, and a dev that is not an object gives 2. The
    // count is dropped when initArena has not yet created the counters.
    if (mCounters) mCounters->enMisNum = 2 + level("skillUp1", DataMgr::SKILL_UPG_MISS_NUM);
}
