#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

/// Account numbers go to the client as texts of decimal digits ("10000001"); the client
/// keeps them as texts and sends them back as `custno`.
struct AccountNumber {
    /// The first number the server hands out.
    static constexpr std::int64_t FIRST = 10000001;
    static constexpr std::size_t MAX_DIGITS = 18;

    /// The number in a `custno` field: a text of 1 to 18 decimal digits; none for
    /// anything else (a number, a sign, spaces, "none").
    static std::optional<std::int64_t> parse(const nlohmann::json& value);
    static std::string format(std::int64_t custno) { return std::to_string(custno); }
};

}  // namespace server
