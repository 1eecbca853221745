/*
 * Caches one ranking list per tier together with the player's own rank. A reply first replaces the
 * list of its tier, then the rank, and only then reaches the popup, so an open popup is handed the
 * values just stored.
 */
#include "gameManager/RankMgr.hpp"

#include "platform/json/Lenient.hpp"
#include "util/Lang.hpp"
#include "util/ReplyValue.hpp"

namespace {

struct TierName {
    const char* korean;
    const char* japanese;
    const char* other;
};

// Indexed by tier number, so the rows must keep the order of the TIER_ constants.
constexpr std::array<TierName, RankMgr::MAX_TIER> TIER_NAMES = {{
    {"브론즈", "ブロンズ", "Bronze"},
    {"실버", "シルバー", "Silver"},
    {"골드", "ゴールド", "Gold"},
    {"다이아몬드", "ダイヤモンド", "Diamond"},
    {"마스터", "マスター", "Master"},
}};

}  // namespace

void RankMgr::init(RankListView* popup) {
    mPopup = popup;
}

std::string RankMgr::getTierName(int tier) {
    if (!isTier(tier)) return "";
    const auto& name = TIER_NAMES[static_cast<std::size_t>(tier)];
    if (Lang::isKorean()) return name.korean;
    if (Lang::isJapanese()) return name.japanese;
    return name.other;
}

// An empty cache answers none as well, so a caller cannot tell a tier with no entries from one
// that was reset.
std::optional<std::vector<RankData>> RankMgr::getRankList(int tier) const {
    if (!isTier(tier)) return std::nullopt;
    const auto& list = mLists[static_cast<std::size_t>(tier)];
    if (list.empty()) return std::nullopt;
    return list;
}

void RankMgr::resetRankList(int tier) {
    if (isTier(tier)) mLists[static_cast<std::size_t>(tier)].clear();
}

void RankMgr::setRankList(const nlohmann::json& result) {
    const int tier = reply::intAt(result, "rank_tier");
    if (isTier(tier)) {
        auto& list = mLists[static_cast<std::size_t>(tier)];
        list.clear();
        int position = 1;
        for (const auto& entry : platform::lenient::arrayAt(result, "total_rank"))
            list.emplace_back(position++, entry);
    }
    // A negative my_tier leaves the rank from an earlier reply in place.
    if (reply::intAt(result, "my_tier") > -1) mMyRank = reply::intAt(result, "my_rank");
    if (mPopup != nullptr && mPopup->visible() && isTier(tier)) {
        mPopup->setRankData(tier, mLists[static_cast<std::size_t>(tier)], mMyRank);
    }
}
