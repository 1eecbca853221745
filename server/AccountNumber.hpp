#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

/// Account numbers go to the client as texts of decimal digits ("4821093375510268"); the
/// client keeps them as texts and sends them back as `custno`. The number is the account's
/// only credential, so new ones are drawn from the system's secure random source: 16
/// digits, never in sequence, never guessable from another.
struct AccountNumber {
    /// New numbers lie in [LOWEST, HIGHEST]: always 16 digits.
    static constexpr std::int64_t LOWEST = 1'000'000'000'000'000;
    static constexpr std::int64_t HIGHEST = 9'999'999'999'999'999;
    static constexpr std::size_t MAX_DIGITS = 18;

    /// A fresh number from the system's secure random source (getrandom).
    static std::int64_t draw();

    /// The number in a `custno` field: a text of 1 to 18 decimal digits; none for
    /// anything else (a number, a sign, spaces, "none").
    static std::optional<std::int64_t> parse(const nlohmann::json& value);
    static std::string format(std::int64_t custno) { return std::to_string(custno); }
};

}  // namespace server
