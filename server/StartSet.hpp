#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "server/store/ArmourStore.hpp"

namespace server {

class Database;

/// The normal armour set: a D-grade head, body and leg for one dinobot, the reward of the
/// start quest. Always the same three pieces, so it is no draw and takes no chance.
class StartSet {
  public:
    /// Armour places the set needs in the dinobot's inventory.
    static constexpr std::int64_t PIECES = 3;
    /// No inventory holds more items than this, whatever the slot count says.
    static constexpr std::int64_t SLOT_EQP_MAX = 100;

    struct Piece {
        std::string_view code;
        std::int64_t att, def, sta;
    };
    // Variant 1 in red; each piece carries a small bonus to the stat its part raises and
    // no percent bonuses.
    static constexpr std::array<Piece, PIECES> PIECE_LIST = {{
        {"HD11", 5, 0, 0},
        {"BD11", 0, 2, 0},
        {"LD11", 0, 0, 50},
    }};

    /// Whether the dinobot's inventory has room for the set under that slot count.
    static bool fits(Database& db, std::int64_t custno, std::string_view dcode, std::int64_t slotEqp);
    /// Stores the three items for the dinobot and gives them with their new ids.
    static std::vector<ArmourRow> grant(Database& db, std::int64_t custno, std::string_view dcode);
};

}  // namespace server
