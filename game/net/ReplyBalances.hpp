#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

/// The balances a reply hands back, written the way every reply handler writes them: each by
/// the key the reply carries it at, and only those the reply carries. A balance the server left
/// out stays as the client has it; it never becomes 0.
namespace reply_balances {

/// How a written currency reaches the top bar: counting up or down to it, or at once. The
/// coupons have no display of their own.
enum class Show { COUNTING, AT_ONCE };

/// The integer at a key of `result`, or none when the key is missing or null.
std::optional<int> given(const nlohmann::json& result, std::string_view key);

/// True when `key` names a balance (`gold`, `user_gold`, `jewel`, `draw_ge`, ...).
bool isBalance(std::string_view key);

/// Writes the balances at these keys, those the reply carries; "" keys are skipped.
void write(const nlohmann::json& result, std::span<const std::string_view> keys, Show show = Show::COUNTING);
void write(const nlohmann::json& result, std::initializer_list<std::string_view> keys,
           Show show = Show::COUNTING);

}  // namespace reply_balances
