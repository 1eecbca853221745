#include "server/quest/QuestPayout.hpp"

#include <algorithm>
#include <utility>

#include "server/store/AccountRow.hpp"

namespace server {

namespace {

// The balance each reward kind adds to; the start set is armour, not a balance.
constexpr std::pair<RewardKind, std::int64_t AccountRow::*> BALANCES[] = {
    {RewardKind::GOLD, &AccountRow::gold},        {RewardKind::ENERGY, &AccountRow::energy},
    {RewardKind::CRYSTAL, &AccountRow::jewel},    {RewardKind::COUPON_GE, &AccountRow::freeGe},
    {RewardKind::COUPON_EE, &AccountRow::freeEe}, {RewardKind::COUPON_JE, &AccountRow::freeJe},
};

}  // namespace

void QuestPayout::credit(AccountRow& account, const QuestReward& reward) {
    for (const auto& [kind, field] : BALANCES) {
        if (kind != reward.kind) continue;
        std::int64_t& balance = account.*field;
        // A balance already past the limit is left as it is, never cut down.
        balance = std::max(balance, std::min(balance + reward.amount, MAX_BALANCE));
    }
}

}  // namespace server
