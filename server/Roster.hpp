#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace server {

/// The eight dinobots in roster order (a dinobot's index is its place here) and the ones
/// a new account has to unlock, by crystals, VIP level or a stage clear.
struct Roster {
    static constexpr std::size_t SIZE = 8;
    static constexpr std::array<std::string_view, SIZE> CODES = {
        "D0001", "D0002", "D0003", "D0004", "D0005", "D0006", "D0007", "D0008",
    };
    //                                                  D0001  D0002  D0003  D0004  D0005 D0006 D0007 D0008
    static constexpr std::array<bool, SIZE> STARTS_LOCKED = {false, false, false, false,
                                                             true,  true,  true,  true};

    /// The roster index of a code, or none for any other text.
    static std::optional<std::size_t> indexOf(std::string_view code) {
        for (std::size_t i = 0; i < SIZE; ++i)
            if (CODES[i] == code) return i;
        return std::nullopt;
    }
};

}  // namespace server
