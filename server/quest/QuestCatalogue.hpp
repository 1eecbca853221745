#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace server {

/// Where a quest type keeps its state: one per account, one per account for the current
/// server day, or one per dinobot.
enum class QuestScope { ACCOUNT, DAILY, DINOBOT };

/// What a quest pays. The values are the reward type numbers the client shows.
enum class RewardKind : int {
    GOLD = 0,
    ENERGY = 1,
    CRYSTAL = 2,
    COUPON_GE = 3,  ///< a free normal (gold) armour draw, `free_ge`
    COUPON_EE = 4,  ///< a free ultimate (energy) armour draw, `free_ee`
    COUPON_JE = 5,  ///< a free superior (crystal) armour draw, `free_je`
    START_SET = 6,  ///< the normal armour set for the claiming dinobot
};

struct QuestReward {
    RewardKind kind;
    std::int64_t amount;
};

/// One quest type: its id (the `qtype` the client sends), the key of its state in the
/// game-info lists and in the upload (for a daily type the key of its digit), its scope,
/// its missions (none for the daily types and the start quest) and one reward per quest.
struct QuestType {
    int id;
    std::string_view key;
    QuestScope scope;
    std::span<const int> missions;
    std::span<const QuestReward> rewards;

    /// Quests of the type; its quest string holds at most this many characters.
    int count() const { return static_cast<int>(rewards.size()); }
    bool single() const { return missions.empty(); }
};

/// The quest catalogue as the server pays it out: the same types, counts, missions and
/// rewards as the client's quest list, so a claim is granted exactly what the quest
/// popup promised.
class QuestCatalogue {
  public:
    // Type ids (1, 18 and 19 name none).
    static constexpr int STAGE = 0;
    static constexpr int TIER = 2;
    static constexpr int WIN = 3;
    static constexpr int WINNING = 4;
    static constexpr int DUZI_LV = 5;
    static constexpr int UPG_EQP = 6;
    static constexpr int UPG_EQP_D = 7;
    static constexpr int UPG_EQP_C = 8;
    static constexpr int UPG_EQP_B = 9;
    static constexpr int UPG_EQP_A = 10;
    static constexpr int UPG_EQP_S = 11;
    static constexpr int SLOT_EQP = 12;
    static constexpr int ATT_UP = 13;
    static constexpr int DEF_UP = 14;
    static constexpr int STA_UP = 15;
    static constexpr int SKL_UP = 16;
    static constexpr int START = 17;
    static constexpr int DAY_STAGE = 20;
    static constexpr int DAY_ARENA = 21;
    static constexpr int DAY_DRAW = 22;

    /// Every type, account and daily types first.
    static std::span<const QuestType> all();
    /// The type of that id, or null.
    static const QuestType* find(int id);
    /// The reward of one quest; none outside the catalogue.
    static std::optional<QuestReward> reward(int id, int index);
    /// The mission of one quest; none for a quest without one or outside the catalogue.
    static std::optional<int> mission(int id, int index);
};

}  // namespace server
