/*
 * Writes the currency and coupon balances of a reply into DataMgr. A key passes through one table
 * that maps its several spellings to a balance, then its value is read from the reply, and only a
 * value that is really there reaches the setter. Both write overloads share that path, since the
 * list form only wraps its keys in a span.
 */
#include "net/ReplyBalances.hpp"

#include <array>

#include "gameManager/DataMgr.hpp"
#include "util/ReplyValue.hpp"

namespace reply_balances {

namespace {

enum class Balance { GOLD, ENERGY, JEWEL, FREE_GE, FREE_EE, FREE_JE };

// Every key a reply carries a balance at; the actions name the same balance differently.
struct Key {
    std::string_view key;
    Balance balance;
};
constexpr std::array<Key, 12> KEYS = {{
    {"gold", Balance::GOLD},
    {"user_gold", Balance::GOLD},
    {"energy", Balance::ENERGY},
    {"user_energy", Balance::ENERGY},
    {"jewel", Balance::JEWEL},
    {"user_jewel", Balance::JEWEL},
    {"free_ge", Balance::FREE_GE},
    {"draw_ge", Balance::FREE_GE},
    {"free_ee", Balance::FREE_EE},
    {"draw_ee", Balance::FREE_EE},
    {"free_je", Balance::FREE_JE},
    {"free_draw_je", Balance::FREE_JE},
}};

// Compares the whole key, case included, and gives null for a key without a row, which write skips
// and isBalance reports as false.
const Key* keyOf(std::string_view key) {
    for (const Key& row : KEYS)
        if (row.key == key) return &row;
    return nullptr;
}

// The counting flag reaches only gold, energy and jewels; the three free balances are set without
// it.
void set(Balance balance, int value, bool counting) {
    DataMgr& data = DataMgr::getInstance();
    switch (balance) {
        case Balance::GOLD:
            data.setGold(value, counting);
            break;
        case Balance::ENERGY:
            data.setEnergy(value, counting);
            break;
        case Balance::JEWEL:
            data.setJewel(value, counting);
            break;
        case Balance::FREE_GE:
            data.setFree_ge(value);
            break;
        case Balance::FREE_EE:
            data.setFree_ee(value);
            break;
        case Balance::FREE_JE:
            data.setFree_je(value);
            break;
    }
}

}  // namespace

std::optional<int> given(const nlohmann::json& result, std::string_view key) {
    // A result that is no object holds no keys, so it reads as if the key were missing.
    if (!result.is_object()) return std::nullopt;
    const auto it = result.find(std::string(key));
    if (it == result.end() || it->is_null()) return std::nullopt;
    return reply::toInt(*it);
}

bool isBalance(std::string_view key) {
    return keyOf(key) != nullptr;
}

void write(const nlohmann::json& result, std::span<const std::string_view> keys, Show show) {
    for (std::string_view key : keys) {
        const Key* row = keyOf(key);
        if (!row) continue;
        // Keys are taken in the caller's order, so if a reply carries both "gold" and "user_gold"
        // and both are listed, the later one stands.
        if (auto value = given(result, key)) set(row->balance, *value, show == Show::COUNTING);
    }
}

void write(const nlohmann::json& result, std::initializer_list<std::string_view> keys, Show show) {
    write(result, std::span<const std::string_view>(keys.begin(), keys.size()), show);
}

}  // namespace reply_balances
