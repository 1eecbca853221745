#pragma once

#include <cstdint>
#include <optional>

namespace server {

struct AccountRow;
struct DinobotRow;

/// The missions the server judges itself, from values it keeps and that never fall: the
/// account's enhancement count and slot capacity, and a dinobot's level, lab levels and
/// stage clears. A claim of one of these is granted only when the stored value meets the
/// mission. The others (tier, wins, streak, armour levels, the start quest) depend on
/// values that can fall again or that only the client sees, so the client's cleared state
/// stands for them.
class QuestMission {
  public:
    /// Whether the server's values meet the mission of that quest; none when the server
    /// does not judge that type (or the quest is not in the catalogue).
    static std::optional<bool> metOnServer(int type, int index, const AccountRow& account,
                                           const DinobotRow& dinobot);
    /// The experience at which a dinobot reaches that level (1 to 60).
    static std::int64_t expForLevel(int level);
};

}  // namespace server
