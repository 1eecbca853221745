#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/Lenient.hpp"

/// Integers read from server replies: a number or a numeric text, cut toward zero
/// and wrapped to 32 bits as the server's integers are; a missing, empty or
/// non-numeric value gives 0.
namespace reply {

inline int wrap32(long long value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
}

inline int toInt(const nlohmann::json& value) { return wrap32(platform::lenient::toInt(value)); }

inline int intAt(const nlohmann::json& object, std::string_view key) {
    return wrap32(platform::lenient::intAt(object, key));
}

}  // namespace reply
