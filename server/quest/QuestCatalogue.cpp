/*
 * Holds the quest types as one compile-time table and answers lookups in it. Each row of TYPES
 * ties an id, a key and a scope to a list of missions and a parallel list of rewards, so one index
 * picks both halves of a quest. The lookups by quest go through find and then check the index, and
 * QuestMission reads its thresholds through the same path. Nothing here changes at run time, so
 * there is no shared state to guard and no order of calls to keep.
 */
#include "server/quest/QuestCatalogue.hpp"

#include <array>

namespace server {

namespace {

using C = QuestCatalogue;
using S = QuestScope;

// clang-format off
constexpr QuestReward gold(std::int64_t n) { return {RewardKind::GOLD, n}; }
constexpr QuestReward energy(std::int64_t n) { return {RewardKind::ENERGY, n}; }
constexpr QuestReward crystals(std::int64_t n) { return {RewardKind::CRYSTAL, n}; }
// The amount counts coupons: QuestPayout adds it to freeGe, and the amounts of the next two
// helpers to freeEe and freeJe.
constexpr QuestReward normal(std::int64_t n) { return {RewardKind::COUPON_GE, n}; }
constexpr QuestReward ultimate(std::int64_t n) { return {RewardKind::COUPON_EE, n}; }
constexpr QuestReward superior(std::int64_t n) { return {RewardKind::COUPON_JE, n}; }

// Single-quest types.
constexpr std::array DAY_REWARD = {gold(1000)};  // each of the three daily quests
// QuestPayout has no balance for this kind, so crediting it changes nothing in the account; the
// armour has to be stored separately.
constexpr std::array START_REWARD = {QuestReward{RewardKind::START_SET, 1}};

// Mission i is the stage-clear position i: 3 x stage + difficulty for A to E, 15 for F.
constexpr std::array STAGE_MISSION = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The order must follow the stage-clear positions. B Hard is stage 1, difficulty 1, so position 3
// x 1 + 1 = 4, and index 4 here is energy(150).
constexpr std::array STAGE_REWARD = {
    gold(500),  energy(50),  crystals(10),   // A Normal, Hard, Very Hard
    gold(1500), energy(150), crystals(30),   // B
    gold(3500), energy(350), crystals(60),   // C
    gold(6000), energy(600), crystals(100),  // D
    gold(7500), energy(750), crystals(130),  // E
    crystals(160),                           // F
};

// Tier index; Bronze (0) has no quest.
constexpr std::array TIER_MISSION = {1, 2, 3, 4};
// The quest index is one below the tier: tier 3 is quest index 2 and pays crystals(200).
constexpr std::array TIER_REWARD = {crystals(50), crystals(100), crystals(200), crystals(300)};

// Arena wins.
constexpr std::array WIN_MISSION = {5,          10,          30,           50,         100,          200,          350,          500,           700,           1000};
// Missions and rewards pair up by column, here and in the lists below: index 3 is 50 wins for
// gold(5000). Quest strings store states by index, so inserting or reordering a column would move
// stored states onto other quests.
constexpr std::array WIN_REWARD  = {gold(1000), energy(200), crystals(20), gold(5000), energy(1000), energy(2500), crystals(60), crystals(100), crystals(150), crystals(200)};

// Arena winning streak.
constexpr std::array WINNING_MISSION = {2,          5,          7,           10,           15,           20,           25,           30,            40,            50};
constexpr std::array WINNING_REWARD  = {gold(1000), gold(2000), energy(500), crystals(20), energy(1200), crystals(50), energy(2500), crystals(100), crystals(150), crystals(200)};

// Dinobot level.
constexpr std::array DUZI_LV_MISSION = {5,         10,        15,        20,          25,          30,          35,          40,          45,          50};
constexpr std::array DUZI_LV_REWARD  = {normal(1), normal(2), normal(3), ultimate(1), ultimate(2), ultimate(3), ultimate(4), superior(1), superior(2), superior(3)};

// Armour enhancements done by the account.
constexpr std::array UPG_EQP_MISSION = {1,          10,         20,         50,          100,          200};
constexpr std::array UPG_EQP_REWARD  = {gold(2000), gold(4000), gold(8000), gold(20000), crystals(50), crystals(80)};

// Armour item level; the five grades share the missions.
constexpr std::array GRADE_MISSION    = {5,             10,            15,            20};
constexpr std::array UPG_EQP_D_REWARD = {gold(2000),    gold(3000),    gold(4000),    gold(5000)};
constexpr std::array UPG_EQP_C_REWARD = {gold(5000),    gold(8000),    energy(500),   energy(1000)};
constexpr std::array UPG_EQP_B_REWARD = {energy(1000),  energy(1500),  energy(2000),  energy(2500)};
constexpr std::array UPG_EQP_A_REWARD = {crystals(50),  crystals(70),  crystals(100), crystals(150)};
constexpr std::array UPG_EQP_S_REWARD = {crystals(100), crystals(150), crystals(200), crystals(250)};

// Armour slot capacity of the account.
constexpr std::array SLOT_MISSION = {25,          30,           50,           80};
constexpr std::array SLOT_REWARD  = {energy(500), crystals(10), crystals(50), crystals(100)};

// Lab level of one kind; the four lab types share both lists.
constexpr std::array DUZI_UP_MISSION = {5,         10,          15,          20,        25,          30,          35,          40,          45};
constexpr std::array DUZI_UP_REWARD  = {normal(1), ultimate(1), superior(1), normal(3), ultimate(2), ultimate(3), superior(2), ultimate(4), superior(3)};

// The spans point into the arrays above, which live as long as the program, so rows can be handed
// out by pointer. An empty mission list marks a single quest, whose count of 1 comes from its one
// reward. The rows are not sorted by id, and the ids have gaps, so a row's position says nothing
// about its id.
constexpr QuestType TYPES[] = {
    {C::DAY_STAGE, "dayStage", S::DAILY,   {},              DAY_REWARD},
    {C::DAY_ARENA, "dayArena", S::DAILY,   {},              DAY_REWARD},
    {C::DAY_DRAW,  "dayDraw",  S::DAILY,   {},              DAY_REWARD},
    {C::UPG_EQP,   "upgEqp",   S::ACCOUNT, UPG_EQP_MISSION, UPG_EQP_REWARD},
    {C::SLOT_EQP,  "slotEqp",  S::ACCOUNT, SLOT_MISSION,    SLOT_REWARD},
    {C::START,     "st",       S::DINOBOT, {},              START_REWARD},
    {C::STAGE,     "stage",    S::DINOBOT, STAGE_MISSION,   STAGE_REWARD},
    {C::TIER,      "tier",     S::DINOBOT, TIER_MISSION,    TIER_REWARD},
    {C::WIN,       "win",      S::DINOBOT, WIN_MISSION,     WIN_REWARD},
    {C::WINNING,   "winning",  S::DINOBOT, WINNING_MISSION, WINNING_REWARD},
    {C::DUZI_LV,   "duziLv",   S::DINOBOT, DUZI_LV_MISSION, DUZI_LV_REWARD},
    {C::UPG_EQP_D, "upgEqpD",  S::DINOBOT, GRADE_MISSION,   UPG_EQP_D_REWARD},
    {C::UPG_EQP_C, "upgEqpC",  S::DINOBOT, GRADE_MISSION,   UPG_EQP_C_REWARD},
    {C::UPG_EQP_B, "upgEqpB",  S::DINOBOT, GRADE_MISSION,   UPG_EQP_B_REWARD},
    {C::UPG_EQP_A, "upgEqpA",  S::DINOBOT, GRADE_MISSION,   UPG_EQP_A_REWARD},
    {C::UPG_EQP_S, "upgEqpS",  S::DINOBOT, GRADE_MISSION,   UPG_EQP_S_REWARD},
    {C::ATT_UP,    "attUp",    S::DINOBOT, DUZI_UP_MISSION, DUZI_UP_REWARD},
    {C::DEF_UP,    "defUp",    S::DINOBOT, DUZI_UP_MISSION, DUZI_UP_REWARD},
    {C::STA_UP,    "staUp",    S::DINOBOT, DUZI_UP_MISSION, DUZI_UP_REWARD},
    {C::SKL_UP,    "sklUp",    S::DINOBOT, DUZI_UP_MISSION, DUZI_UP_REWARD},
};
// clang-format on

// Every type with missions has exactly one per reward.
constexpr bool missionsMatchRewards() {
    // The array lengths are deduced from their initialisers, so a value added to only one list of
    // a pair shows up here as a size mismatch.
    for (const auto& type : TYPES)
        if (!type.missions.empty() && type.missions.size() != type.rewards.size()) return false;
    return true;
}
// Stops the build on a mismatch. QuestCatalogue::mission depends on this, because it checks its
// index against the number of rewards and then reads the missions.
static_assert(missionsMatchRewards());

}  // namespace

std::span<const QuestType> QuestCatalogue::all() {
    return TYPES;
}

// A linear scan that returns the first row with the id, so ids must stay unique. The pointer
// refers to the static table and stays valid; callers must handle null for an unknown id.
const QuestType* QuestCatalogue::find(int id) {
    for (const auto& type : TYPES)
        if (type.id == id) return &type;
    return nullptr;
}

std::optional<QuestReward> QuestCatalogue::reward(int id, int index) {
    const QuestType* type = find(id);
    // The sign is tested before the cast below, which would turn a negative index into a huge one.
    // For type WIN the indexes 0 to 9 pass; 10 gives nothing.
    if (!type || index < 0 || index >= type->count()) return std::nullopt;
    return type->rewards[static_cast<std::size_t>(index)];
}

std::optional<int> QuestCatalogue::mission(int id, int index) {
    const QuestType* type = find(id);
    // A single quest is refused even at index 0, where reward still answers: DAY_STAGE at index 0
    // pays gold(1000) but has no mission to read.
    if (!type || type->single() || index < 0 || index >= type->count()) return std::nullopt;
    return type->missions[static_cast<std::size_t>(index)];
}

}  // namespace server
