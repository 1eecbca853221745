#pragma once

#include <cstdint>

#include "server/quest/QuestCatalogue.hpp"

namespace server {

struct AccountRow;

/// Adds a quest reward to the account's gold, energy, crystals or free-draw coupons. The
/// armour of the start set is not a balance: `StartSet` stores it.
class QuestPayout {
  public:
    /// No balance grows past the largest number the client reads (it takes 32 bits).
    static constexpr std::int64_t MAX_BALANCE = INT32_MAX;

    static void credit(AccountRow& account, const QuestReward& reward);
};

}  // namespace server
