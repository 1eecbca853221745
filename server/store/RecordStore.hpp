#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace server {

class Database;

/// The grades of armour, lowest first, as the enhancement quests of each grade count them.
enum class ArmourGrade { D, C, B, A, S };

/// What the server itself has seen a dinobot achieve: values that never fall, kept beside
/// the dinobot's current tier and streak, which do. The quests of tier, wins, winning
/// streak and armour level are judged by these.
struct DinobotRecord {
    std::int64_t bestTier = 0;
    std::int64_t wins = 0;
    /// The current run of wins; a loss ends it.
    std::int64_t streak = 0;
    std::int64_t bestStreak = 0;
    /// The highest level an item of each grade (by ArmourGrade) reached on this dinobot.
    std::array<std::int64_t, 5> bestArmourLv{};
};

/// The dinobots' records. The battle actions write the tier and the wins and losses, the
/// armour actions the levels; each write only ever raises a best value.
class RecordStore {
  public:
    explicit RecordStore(Database& db) : mDb(db) {}

    /// The record of that dinobot; all zero for one that has none yet.
    DinobotRecord load(std::int64_t custno, std::string_view dcode);

    void tierReached(std::int64_t custno, std::string_view dcode, std::int64_t tier);
    void battleWon(std::int64_t custno, std::string_view dcode);
    void battleLost(std::int64_t custno, std::string_view dcode);
    void armourLevelReached(std::int64_t custno, std::string_view dcode, ArmourGrade grade,
                            std::int64_t level);

  private:
    Database& mDb;
};

}  // namespace server
