#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace server {

/// What one store product credits. The amounts are ours: the store listing names the
/// products, not what they hold.
struct InappProduct {
    std::string_view id;
    std::int64_t jewel = 0;
    std::int64_t gold = 0;
    /// Bought VIP points per purchase.
    std::int64_t vip = 0;
    /// The ad removal.
    bool remad = false;
    /// Purchases counted as package A or B.
    std::int64_t packA = 0;
    std::int64_t packB = 0;
};

/// The products the server credits (our own numbers).
inline constexpr std::array<InappProduct, 9> INAPP_PRODUCTS{{
    {"kz_jewel1", 30, 0, 1},
    {"kz_jewel2", 100, 0, 3},
    {"kz_jewel3", 330, 0, 10},
    {"kz_jewel4", 700, 0, 20},
    {"kz_jewel5", 1500, 0, 40},
    {"kz_remad", 0, 0, 5, true},
    {"kz_pack_a", 300, 30000, 10, false, 1, 0},
    {"kz_pack_b", 600, 60000, 20, false, 0, 1},
    {"kz_pack_gj", 500, 50000, 15},
}};

inline const InappProduct* findInappProduct(std::string_view id) {
    for (const InappProduct& product : INAPP_PRODUCTS)
        if (product.id == id) return &product;
    return nullptr;
}

}  // namespace server
