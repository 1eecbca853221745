// The rewards of a battle and the arena winning streak. All arithmetic is in doubles with
// exactly these factors, each result made whole by the ceiling or floor written: 3 x 0.05
// comes out a hair above 0.15, so a third straight win's bonus on 100 gold is 16, not 15.
#include <algorithm>
#include <array>
#include <cmath>

#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"

namespace {

struct Reward {
    int gold, energy, exp;
};

// Stage reward by stage (A to F) and difficulty (normal, hard, very hard).
constexpr std::array<std::array<Reward, 3>, ArenaMgr::STAGE_COUNT> STAGE_REWARD = {{
    //  normal             hard               very hard
    {{{300, 10, 30}, {330, 11, 33}, {360, 12, 36}}},           // A
    {{{500, 20, 50}, {550, 22, 55}, {600, 24, 60}}},           // B
    {{{800, 30, 80}, {900, 34, 90}, {1000, 38, 100}}},         // C
    {{{1200, 40, 120}, {1400, 46, 140}, {1600, 52, 160}}},     // D
    {{{2000, 70, 200}, {2400, 80, 240}, {2800, 90, 280}}},     // E
    {{{3000, 110, 300}, {3600, 125, 360}, {4200, 140, 420}}},  // F
}};

// Factor on the stage reward by the player's dinobot, D0001 to D0008 (0: none).
constexpr std::array<double, ArenaMgr::DUZI_COUNT> STAGE_DUZI_FACTOR = {0, 0, 0, 0, 1.1, 1.5, 1.5, 2};

// VIP points of a won stage battle by the player's dinobot (D0001 to D0008) and stage (A to F).
constexpr std::array<std::array<int, ArenaMgr::STAGE_COUNT>, ArenaMgr::DUZI_COUNT> STAGE_VIP = {{
    // A  B  C  D  E  F
    {1, 1, 1, 1, 2, 2},  // D0001
    {1, 1, 1, 1, 2, 2},  // D0002
    {1, 1, 1, 1, 2, 2},  // D0003
    {1, 1, 1, 1, 2, 2},  // D0004
    {1, 1, 1, 2, 2, 2},  // D0005
    {2, 2, 2, 2, 3, 3},  // D0006
    {2, 2, 2, 2, 3, 3},  // D0007
    {2, 2, 2, 3, 3, 4},  // D0008
}};

// Arena reward by the player's tier, Bronze to Master.
constexpr std::array<Reward, ArenaMgr::TIER_MAX + 1> ARENA_REWARD = {{
    {100, 20, 30},     // 0
    {300, 40, 50},     // 1
    {500, 70, 100},    // 2
    {1000, 120, 200},  // 3
    {2000, 200, 400},  // 4
}};

// Bonus on an arena battle by how many tiers the opponent stands above the player, 0 to 4 or more.
constexpr std::array<double, 5> TIER_DIFF_BONUS = {0, 0.1, 0.2, 0.3, 0.4};

// The streak adds 5 % a win before this one, up to 50 %.
constexpr double WINNING_STEP = 0.05;
constexpr double WINNING_MAX = 0.5;
// A lost battle pays a tenth, rounded up.
constexpr double LOSS_SHARE = 0.1;

int ceilOf(double value) {
    return static_cast<int>(std::ceil(value));
}

int floorOf(double value) {
    return static_cast<int>(std::floor(value));
}

int withVipBonus(int base, int percent) {
    return ceilOf(static_cast<double>(base) * (100 + percent) * 0.01);
}

}  // namespace

void ArenaMgr::setRewards(int gold, int energy, int exp) {
    if (!mCounters) return;
    mCounters->rGold = gold;
    mCounters->rEnergy = energy;
    mCounters->rExp = exp;
}

void ArenaMgr::initReward() {
    const DataMgr& data = DataMgr::getInstance();
    const DuziMgr& roster = DuziMgr::getInstance();
    if (mCounters) {
        setRewards(0, 0, 0);
        mCounters->rVip = 0;
        mCounters->sTierPoint = data.tierscore();
    }
    const auto main = roster.getMyDuziData();
    const auto partner = roster.getMySubDuziData();
    mSExp0 = main ? main->duziExp() : 0;
    mSExp1 = partner ? partner->duziExp() : 0;
    mSVipLv = data.vipLv();
    mSTier = data.tier();
    mRTierDiff = 0;
    mSDuziVip = data.getDuziVip();
}

void ArenaMgr::calcStageReward(bool win) {
    if (!mCounters) return;
    setRewards(0, 0, 0);
    mCounters->rVip = 0;
    mRWin = win;

    const int column = stageColumn(mBgType);
    if (column < 0) return;
    // A difficulty other than normal or hard pays as very hard.
    const std::size_t difficulty =
        mDifficulty == 0 || mDifficulty == 1 ? static_cast<std::size_t>(mDifficulty) : 2;
    const Reward base = STAGE_REWARD[static_cast<std::size_t>(column)][difficulty];
    int gold = base.gold;
    int energy = base.energy;
    int exp = base.exp;

    const int row = mainDuziRow();
    if (row >= 0) {
        const double factor = STAGE_DUZI_FACTOR[static_cast<std::size_t>(row)];
        if (factor > 0) {
            gold = floorOf(gold * factor);
            energy = floorOf(energy * factor);
            exp = floorOf(exp * factor);
        }
        mCounters->rVip = STAGE_VIP[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    }
    if (!win) {
        gold = ceilOf(gold * LOSS_SHARE);
        energy = ceilOf(energy * LOSS_SHARE);
        exp = ceilOf(exp * LOSS_SHARE);
        mCounters->rVip = 0;
    }
    setRewards(gold, energy, exp);
}

void ArenaMgr::calcArenaReward(bool win) {
    if (!mCounters) return;
    setRewards(0, 0, 0);
    mRWin = win;

    const int tier = DataMgr::getInstance().tier();
    const Reward base =
        tier >= 0 && tier <= TIER_MAX ? ARENA_REWARD[static_cast<std::size_t>(tier)] : Reward{0, 0, 0};
    int gold = base.gold;
    int energy = base.energy;
    int exp = base.exp;

    if (!win) {
        gold = ceilOf(gold * LOSS_SHARE);
        energy = ceilOf(energy * LOSS_SHARE);
        exp = ceilOf(exp * LOSS_SHARE);
    } else {
        // The streak as it stood before this win; experience gets no streak bonus.
        const double streak = std::min(mCounters->winninNum * WINNING_STEP, WINNING_MAX);
        if (streak > 0) {
            gold += ceilOf(gold * streak);
            energy += ceilOf(energy * streak);
        }
    }

    mRTierDiff = mEnTier - tier;
    const double bonus = mRTierDiff <= 0 ? 0
                                         : TIER_DIFF_BONUS[static_cast<std::size_t>(std::min(
                                               mRTierDiff, static_cast<int>(TIER_DIFF_BONUS.size()) - 1))];
    if (bonus > 0) {
        gold += ceilOf(gold * bonus);
        energy += ceilOf(energy * bonus);
        exp += ceilOf(exp * bonus);
    }
    setRewards(gold, energy, exp);

    mCounters->winninNum = win ? mCounters->winninNum + 1 : 0;
}

int ArenaMgr::getRewardGold() const {
    return withVipBonus(rGold(), DataMgr::getInstance().getBonosGold());
}

int ArenaMgr::getRewardEnergy() const {
    return withVipBonus(rEnergy(), DataMgr::getInstance().getBonosEnergy());
}

int ArenaMgr::getRewardExp() const {
    return withVipBonus(rExp(), DataMgr::getInstance().getBonosExp());
}

int ArenaMgr::getWinningBonus() const {
    const int streak = winninNum();
    return streak < 11 ? (streak - 1) * 5 : 50;
}

void ArenaMgr::setWinninNum(int streak) {
    if (mCounters) mCounters->winninNum = streak;
}

void ArenaMgr::resetWinning() {
    if (mCounters) mCounters->winninNum = 0;
}
