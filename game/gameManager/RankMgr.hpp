#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameManager/RankData.hpp"
#include "gameManager/RankListView.hpp"
#include "util/Singleton.hpp"

/// The weekly ranking lists of the five tiers as the server last sent them, the
/// player's own rank and the tier names; refreshes the ranking popup when a list
/// arrives while it is open.
class RankMgr : public Singleton<RankMgr> {
  public:
    static constexpr int TIER_BRONZE = 0;
    static constexpr int TIER_SILVER = 1;
    static constexpr int TIER_GOLD = 2;
    static constexpr int TIER_DIAMOND = 3;
    static constexpr int TIER_MASTER = 4;
    static constexpr int MAX_TIER = 5;

    RankMgr() = default;

    /// Keeps the ranking popup (not owned; it lives for the run).
    void init(RankListView* popup);

    /// The tier's name in the player's language; "" for a number outside 0 to 4.
    static std::string getTierName(int tier);

    int myRank() const { return mMyRank; }
    void setMyRank(int rank) { mMyRank = rank; }

    /// A copy of the cached list of the tier, or none when it is empty or the tier is not 0 to 4.
    std::optional<std::vector<RankData>> getRankList(int tier) const;
    void resetRankList(int tier);
    /// Takes the `result` of a ranking reply: {rank_tier, total_rank, my_tier, my_rank}.
    void setRankList(const nlohmann::json& result);

  private:
    static bool isTier(int tier) { return tier >= 0 && tier < MAX_TIER; }

    std::array<std::vector<RankData>, MAX_TIER> mLists;
    int mMyRank = 0;
    RankListView* mPopup = nullptr;
};
