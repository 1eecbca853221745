#pragma once

#include <cstdint>
#include <optional>

namespace server {

struct AccountRow;
struct DinobotRecord;
struct DinobotRow;

/// The missions the server judges itself, from values it keeps and that never fall: the
/// account's enhancement count and slot capacity, a dinobot's level, lab levels and stage
/// clears, and its record (best tier, wins, best winning streak, the best level of an item
/// of each armour grade). A claim of one of these is granted only when the stored value
/// meets the mission. Only the start quest has no mission, so the client's cleared state
/// stands for it.
class QuestMission {
  public:
    /// Whether the server's values meet the mission of that quest; none when the server
    /// does not judge that type (or the quest is not in the catalogue).
    static std::optional<bool> metOnServer(int type, int index, const AccountRow& account,
                                           const DinobotRow& dinobot, const DinobotRecord& record);
    /// The experience at which a dinobot reaches that level (1 to 60).
    static std::int64_t expForLevel(int level);
};

}  // namespace server
