#include "server/quest/QuestPayout.hpp"

#include <algorithm>

#include "server/store/AccountRow.hpp"

namespace server {

namespace {
void add(std::int64_t& balance, std::int64_t amount) {
    balance = std::max(balance, std::min(balance + amount, QuestPayout::MAX_BALANCE));
}
}  // namespace

void QuestPayout::credit(AccountRow& account, const QuestReward& reward) {
    switch (reward.kind) {
        case RewardKind::GOLD: add(account.gold, reward.amount); break;
        case RewardKind::ENERGY: add(account.energy, reward.amount); break;
        case RewardKind::CRYSTAL: add(account.jewel, reward.amount); break;
        case RewardKind::COUPON_GE: add(account.freeGe, reward.amount); break;
        case RewardKind::COUPON_EE: add(account.freeEe, reward.amount); break;
        case RewardKind::COUPON_JE: add(account.freeJe, reward.amount); break;
        case RewardKind::START_SET: break;
    }
}

}  // namespace server
