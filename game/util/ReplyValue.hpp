#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/json/Lenient.hpp"

/// Integers of server replies as the game stores them: the lenient reading (number or
/// numeric text cut toward zero and wrapped to 32 bits; anything else 0) as an int.
namespace reply {

/// The low 32 bits of a value, as the server's integers wrap.
inline int wrap32(long long value) {
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
}

inline int toInt(const nlohmann::json& value) {
    return wrap32(platform::lenient::toInt(value));
}

inline int intAt(const nlohmann::json& object, std::string_view key) {
    return wrap32(platform::lenient::intAt(object, key));
}

}  // namespace reply
