#include "server/arena/ArenaRules.hpp"

#include <algorithm>
#include <cmath>

#include "server/Roster.hpp"

namespace server {

namespace {

// ---- what a battle pays: the game's own reward tables ----

// The stage reward at the hardest difficulty, stages A to F.
constexpr std::array<ArenaRules::Reward, ArenaRules::STAGE_COUNT> STAGE_HARDEST = {{
    {360, 12, 36},
    {600, 24, 60},
    {1000, 38, 100},
    {1600, 52, 160},
    {2800, 90, 280},
    {4200, 140, 420},
}};
// Factor on the stage reward by dinobot, D0001 to D0008.
constexpr std::array<double, Roster::SIZE> STAGE_DUZI_FACTOR = {1, 1, 1, 1, 1.1, 1.5, 1.5, 2};
// The arena reward by tier, Bronze to Master.
constexpr std::array<ArenaRules::Reward, ArenaRules::TIER_COUNT> ARENA_REWARD = {{
    {100, 20, 30},
    {300, 40, 50},
    {500, 70, 100},
    {1000, 120, 200},
    {2000, 200, 400},
}};
// Bonus by how many tiers the opponent stands above, 0 to 4 or more.
constexpr std::array<double, 5> TIER_DIFF_BONUS = {0, 0.1, 0.2, 0.3, 0.4};
constexpr double STREAK_MAX = 0.5;
constexpr double LOSS_SHARE = 0.1;
// The top VIP level's bonus percents on gold, energy and experience.
constexpr int VIP_GOLD_MAX = 17;
constexpr int VIP_ENERGY_MAX = 16;
constexpr int VIP_EXP_MAX = 16;

// ---- how a battle moves a dinobot (ours) ----
// Score: a win gives WIN_SCORE, a loss takes LOSE_SCORE, each moved by DIFF_SCORE per tier the
// opponent stands above (a tier below: the other way), never less than SCORE_MIN_STEP. A score
// of PROMOTE_AT promotes (the score starts again at 0); below 0 demotes, the score becoming
// DEMOTED_SCORE. Bronze cannot fall, Master keeps counting. The rating moves like the score
// with its own steps and never falls below 0.
constexpr int WIN_SCORE = 20;
constexpr int LOSE_SCORE = 15;
constexpr int DIFF_SCORE = 5;
constexpr int SCORE_MIN_STEP = 5;
constexpr int PROMOTE_AT = 100;
constexpr int DEMOTED_SCORE = 70;
constexpr int WIN_MMR = 25;
constexpr int LOSE_MMR = 20;
constexpr int DIFF_MMR = 5;
constexpr int MAX_DIFF = 4;

std::int64_t ceilTimes(std::int64_t base, double factor) {
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(base) * factor - 1e-9));
}

ArenaRules::Reward withBonuses(ArenaRules::Reward reward, bool won) {
    if (!won) {
        reward = {ceilTimes(reward.gold, LOSS_SHARE), ceilTimes(reward.energy, LOSS_SHARE),
                  ceilTimes(reward.exp, LOSS_SHARE)};
    }
    // One more for each rounding up the client's arithmetic may do.
    return {ceilTimes(reward.gold, (100 + VIP_GOLD_MAX) / 100.0) + 1,
            ceilTimes(reward.energy, (100 + VIP_ENERGY_MAX) / 100.0) + 1,
            ceilTimes(reward.exp, (100 + VIP_EXP_MAX) / 100.0) + 1};
}

}  // namespace

ArenaRules::Reward ArenaRules::stageCeiling(std::string_view dcode, bool won) {
    return stageCeiling(dcode, STAGE_COUNT - 1, won);
}

ArenaRules::Reward ArenaRules::stageCeiling(std::string_view dcode, int stage, bool won) {
    const double factor = STAGE_DUZI_FACTOR[Roster::indexOf(dcode).value_or(0)];
    const Reward& best = STAGE_HARDEST[static_cast<std::size_t>(std::clamp(stage, 0, STAGE_COUNT - 1))];
    const Reward base{static_cast<std::int64_t>(std::floor(static_cast<double>(best.gold) * factor)),
                      static_cast<std::int64_t>(std::floor(static_cast<double>(best.energy) * factor)),
                      static_cast<std::int64_t>(std::floor(static_cast<double>(best.exp) * factor))};
    return withBonuses(base, won);
}

int ArenaRules::furthestOpenStage(std::string_view clears) {
    auto cleared = [clears](std::size_t at) { return at < clears.size() && clears[at] == '1'; };
    int open = 0;
    while (open + 1 < STAGE_COUNT) {
        const auto first = static_cast<std::size_t>(3 * open);
        if (!cleared(first) || !cleared(first + 1) || !cleared(first + 2)) break;
        ++open;
    }
    return open;
}

bool ArenaRules::isOpenToFight(std::string_view clears, std::size_t position) {
    constexpr std::size_t LAST = 3 * (STAGE_COUNT - 1);
    if (position > LAST) return false;
    const int stage = static_cast<int>(position / 3);
    if (stage > furthestOpenStage(clears)) return false;
    // "F" has one difficulty; elsewhere Hard opens with Normal cleared, Very Hard with Hard.
    if (position == LAST) return true;
    const std::size_t first = static_cast<std::size_t>(3 * stage);
    for (std::size_t easier = first; easier < position; ++easier)
        if (easier >= clears.size() || clears[easier] != '1') return false;
    return true;
}

ArenaRules::Reward ArenaRules::arenaCeiling(int tier, int diff, bool won) {
    Reward reward = ARENA_REWARD[static_cast<std::size_t>(std::clamp(tier, 0, TOP_TIER))];
    if (won) {
        reward.gold += ceilTimes(reward.gold, STREAK_MAX);
        reward.energy += ceilTimes(reward.energy, STREAK_MAX);
    }
    const double bonus = TIER_DIFF_BONUS[static_cast<std::size_t>(std::clamp(diff, 0, MAX_DIFF))];
    if (bonus > 0) {
        reward.gold += ceilTimes(reward.gold, bonus);
        reward.energy += ceilTimes(reward.energy, bonus);
        reward.exp += ceilTimes(reward.exp, bonus);
    }
    if (!won) {
        // The streak plays no part in a loss, the tier difference does.
        Reward base = ARENA_REWARD[static_cast<std::size_t>(std::clamp(tier, 0, TOP_TIER))];
        base = {ceilTimes(base.gold, LOSS_SHARE), ceilTimes(base.energy, LOSS_SHARE),
                ceilTimes(base.exp, LOSS_SHARE)};
        if (bonus > 0) {
            base.gold += ceilTimes(base.gold, bonus);
            base.energy += ceilTimes(base.energy, bonus);
            base.exp += ceilTimes(base.exp, bonus);
        }
        return withBonuses(base, true);
    }
    return withBonuses(reward, true);
}

ArenaRules::Standing ArenaRules::afterBattle(const Standing& before, int diff, bool won) {
    const int d = std::clamp(diff, -MAX_DIFF, MAX_DIFF);
    Standing after = before;
    after.tier = std::clamp(before.tier, 0, TOP_TIER);
    if (won) {
        after.score += std::max(SCORE_MIN_STEP, WIN_SCORE + DIFF_SCORE * d);
        after.mmr += std::max(SCORE_MIN_STEP, WIN_MMR + DIFF_MMR * d);
        ++after.win;
        ++after.streak;
        if (after.tier < TOP_TIER && after.score >= PROMOTE_AT) {
            ++after.tier;
            after.score = 0;
        }
    } else {
        after.score -= std::max(SCORE_MIN_STEP, LOSE_SCORE - DIFF_SCORE * d);
        after.mmr = std::max(0, after.mmr - std::max(SCORE_MIN_STEP, LOSE_MMR - DIFF_MMR * d));
        ++after.lose;
        after.streak = 0;
        if (after.score < 0) {
            if (after.tier > 0) {
                --after.tier;
                after.score = DEMOTED_SCORE;
            } else {
                after.score = 0;
            }
        }
    }
    return after;
}

std::int64_t ArenaRules::weekOfShiftedDay(std::int64_t localDay) {
    // Floor division, so days before the epoch fall in the right week too.
    return localDay >= 0 ? localDay / 7 : -((-localDay + 6) / 7);
}

}  // namespace server
