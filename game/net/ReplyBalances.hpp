#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "gameManager/DataMgr.hpp"
#include "util/ReplyValue.hpp"

/// The balances a reply hands back, written the way every reply handler writes them: with the
/// counting display, and only those the reply carries. A balance the server left out stays as
/// the client has it; it never becomes 0.
namespace reply_balances {

/// The integer at a key of `result`, or none when the key is missing or null.
inline std::optional<int> given(const nlohmann::json& result, std::string_view key) {
    if (!result.is_object()) return std::nullopt;
    const auto it = result.find(std::string(key));
    if (it == result.end() || it->is_null()) return std::nullopt;
    return reply::toInt(*it);
}

/// Whether the reply carries a value at that key.
inline bool carries(const nlohmann::json& result, std::string_view key) {
    return given(result, key).has_value();
}

/// Writes a balance through one of DataMgr's counting setters, if the reply carries it.
inline void write(const nlohmann::json& result, std::string_view key, void (DataMgr::*set)(int, bool)) {
    if (auto value = given(result, key)) (DataMgr::getInstance().*set)(*value, true);
}
/// Writes a value without a counting display (a coupon, a package flag), if the reply carries it.
inline void write(const nlohmann::json& result, std::string_view key, void (DataMgr::*set)(int)) {
    if (auto value = given(result, key)) (DataMgr::getInstance().*set)(*value);
}

inline void gold(const nlohmann::json& result, std::string_view key) {
    if (auto value = given(result, key)) DataMgr::getInstance().setGold(*value, true);
}
inline void energy(const nlohmann::json& result, std::string_view key) {
    if (auto value = given(result, key)) DataMgr::getInstance().setEnergy(*value, true);
}
inline void jewel(const nlohmann::json& result, std::string_view key = "jewel") {
    if (auto value = given(result, key)) DataMgr::getInstance().setJewel(*value, true);
}
/// The three free draw coupons, `free_ge`, `free_ee` and `free_je`.
inline void coupons(const nlohmann::json& result) {
    DataMgr& data = DataMgr::getInstance();
    if (auto value = given(result, "free_ge")) data.setFree_ge(*value);
    if (auto value = given(result, "free_ee")) data.setFree_ee(*value);
    if (auto value = given(result, "free_je")) data.setFree_je(*value);
}

}  // namespace reply_balances
