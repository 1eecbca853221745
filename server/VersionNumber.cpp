/*
 * Reads a dotted version in one pass and packs it into a single integer that sorts in version
 * order, so "1.2.3" gives 1002003.
 */
#include "server/VersionNumber.hpp"

#include <array>

namespace server {

std::optional<std::int64_t> VersionNumber::parse(std::string_view text) {
    std::array<std::int64_t, 3> parts{};
    std::size_t part = 0;
    std::size_t digits = 0;
    for (char c : text) {
        if (c == '.') {
            if (digits == 0 || ++part >= parts.size()) return std::nullopt;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            parts[part] = parts[part] * 10 + (c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    // Catches a missing part and a trailing dot, as in "1.2" and "1.2.".
    if (part != 2 || digits == 0) return std::nullopt;
    return parts[0] * 1000000 + parts[1] * 1000 + parts[2];
}

}  // namespace server
