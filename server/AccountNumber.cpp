/*
 * Draws account numbers evenly from the system's random source and reads them back from JSON text.
 */
#include "server/AccountNumber.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>

#include "server/DatabaseError.hpp"

namespace server {

std::int64_t AccountNumber::draw() {
    constexpr auto SPAN = static_cast<std::uint64_t>(HIGHEST - LOWEST + 1);
    // Rejection keeps every number equally likely.
    constexpr std::uint64_t LIMIT = UINT64_MAX - UINT64_MAX % SPAN;
    // LIMIT covers 2049 whole spans of 9,000,000,000,000,000 values, so only about 0.03 percent of
    // draws are rejected. Interrupted calls use up attempts too; other errors and short reads end
    // the loop and throw.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::uint64_t value = 0;
        const ssize_t got = ::getrandom(&value, sizeof value, 0);
        if (got != static_cast<ssize_t>(sizeof value)) {
            if (got < 0 && errno == EINTR) continue;
            break;
        }
        if (value < LIMIT) return LOWEST + static_cast<std::int64_t>(value % SPAN);
    }
    throw DatabaseError("no secure random source for an account number");
}

std::optional<std::int64_t> AccountNumber::parse(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > MAX_DIGITS) return std::nullopt;
    std::int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Cannot overflow, as 18 nines fit in 64 signed bits. Leading zeros are accepted: "007"
        // gives 7.
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace server
