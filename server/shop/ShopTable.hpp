#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace server {

/// What the shop, the armour smith, the chests and the lab charge and give. The prices and
/// the armour tables are the game's own (the client shows the same ones); the chances,
/// amounts and stats marked "ours" below are this server's choice.
struct ShopTable {
    using Int = std::int64_t;
    static constexpr int GRADES = 5;  // D, C, B, A, S
    static constexpr std::array<char, GRADES> GRADE_LETTERS = {'D', 'C', 'B', 'A', 'S'};

    // ---- gold for crystals ----
    struct GoldCharge {
        std::string_view type;
        Int crystals;
        Int gold;  // 0: the lucky chest
    };
    static constexpr std::array<GoldCharge, 3> GOLD_CHARGES = {{
        {"gold0", 20, 0},
        {"gold1", 500, 200000},
        {"gold2", 50, 20000},
    }};
    // Ours: the lucky chest's gold and how often each amount comes up.
    static constexpr std::array<Int, 5> LUCKY_GOLD = {2000, 5000, 10000, 30000, 100000};
    static constexpr std::array<double, 5> LUCKY_WEIGHTS = {40, 30, 20, 8, 2};

    // ---- dinobot unlocks, crystals by roster index (0: not for sale) ----
    static constexpr std::array<Int, 8> UNLOCK_PRICE = {0, 0, 0, 0, 100, 1000, 500, 1000};

    // ---- armour draws ----
    struct Draw {
        std::string_view type;
        char currency;  // 'g' gold, 'e' energy, 'j' crystals
        Int price;
        Int count;
    };
    static constexpr std::array<Draw, 6> DRAWS = {{
        {"eqp_g", 'g', 1500, 1},
        {"eqp_g5", 'g', 6000, 5},
        {"eqp_e", 'e', 1000, 1},
        {"eqp_e5", 'e', 4000, 5},
        {"eqp_j", 'j', 100, 1},
        {"eqp_j5", 'j', 400, 5},
    }};
    // Ours: grade chances D, C, B, A, S of the gold, energy and crystal draws.
    static constexpr std::array<double, GRADES> GOLD_DRAW_GRADES = {60, 30, 9, 1, 0};
    static constexpr std::array<double, GRADES> ENERGY_DRAW_GRADES = {20, 42, 28, 8, 2};
    static constexpr std::array<double, GRADES> CRYSTAL_DRAW_GRADES = {0, 25, 45, 22, 8};
    // Ours: the S-grade chance grows by half while a "grade_s_up" notice runs.
    static constexpr double S_UP_FACTOR = 1.5;
    // Ours: the stat of a new item by grade (head attack, body defence, leg HP), raised by up
    // to a fifth at random; its colour is one of four, its model always the first.
    static constexpr std::array<Int, GRADES> HEAD_ATT = {5, 12, 25, 45, 80};
    static constexpr std::array<Int, GRADES> BODY_DEF = {2, 5, 10, 18, 30};
    static constexpr std::array<Int, GRADES> LEG_STA = {50, 120, 250, 450, 800};
    static constexpr double STAT_SPREAD = 0.2;
    static constexpr std::array<char, 3> PARTS = {'H', 'B', 'L'};
    static constexpr Int COLOURS = 4;

    // ---- selling and enhancing, by grade ----
    static constexpr int MAX_LV = 20;
    static constexpr std::array<std::array<Int, GRADES>, MAX_LV> EXP_TABLE = {{
        {0, 0, 0, 0, 0},
        {15, 70, 300, 900, 2000},
        {31, 144, 615, 1880, 4100},
        {48, 222, 945, 2900, 6300},
        {66, 304, 1290, 3960, 8600},
        {85, 390, 1650, 5060, 11000},
        {105, 480, 2025, 6200, 13500},
        {126, 574, 2415, 7380, 16100},
        {148, 672, 2820, 8600, 18800},
        {171, 774, 3240, 9860, 21600},
        {195, 880, 3675, 11160, 24500},
        {220, 990, 4125, 12500, 27500},
        {246, 1104, 4590, 13880, 30600},
        {273, 1222, 5070, 15300, 33800},
        {301, 1344, 5565, 16760, 37100},
        {330, 1470, 6075, 18260, 40500},
        {360, 1600, 6600, 19800, 44000},
        {391, 1734, 7140, 21380, 47600},
        {423, 1872, 7695, 23000, 51300},
        {456, 2014, 8265, 24660, 55100},
    }};
    static constexpr std::array<Int, GRADES> UPG_MAT_PRICE = {20, 80, 400, 1200, 2800};
    static constexpr std::array<Int, GRADES> UPG_MAT_EXP = {10, 40, 200, 500, 1100};
    static constexpr std::array<Int, GRADES> UPG_MAT_EXP_PLUS = {4, 15, 60, 180, 400};
    static constexpr std::array<Int, GRADES> SELL_PRICE = {20, 80, 400, 1200, 2800};
    static constexpr std::array<Int, GRADES> SELL_PRICE_PLUS = {2, 8, 30, 60, 200};
    /// Materials of one enhancement, at most.
    static constexpr std::size_t UPG_MAT_MAX = 20;
    // Ours: the enhancement results NORMAL, GOOD, GREAT, their chances and experience factors.
    static constexpr std::array<std::string_view, 3> UPG_RESULTS = {"NORMAL", "GOOD", "GREAT"};
    static constexpr std::array<double, 3> UPG_RESULT_WEIGHTS = {80, 15, 5};
    static constexpr std::array<double, 3> UPG_RESULT_FACTOR = {1.0, 1.5, 2.0};

    // ---- armour slots ----
    static constexpr Int SLOT_EX_PRICE = 100;
    static constexpr Int SLOT_EX_STEP = 5;
    static constexpr Int SLOT_MAX = 100;

    // ---- the free chests ----
    static constexpr Int BOX_A_COOLTIME = 6 * 3600;
    static constexpr Int BOX_B_COOLTIME = 24 * 3600;
    // Ours: what one opening gives, one kind per opening: gold, energy, crystals, a gold-draw
    // coupon or an energy-draw coupon, with its chance and amount range, for chest A and B.
    struct ChestKind {
        double weight;
        Int low, high;
    };
    static constexpr int CHEST_KINDS = 5;
    static constexpr std::array<ChestKind, CHEST_KINDS> CHEST_A = {{
        {50, 500, 2000},
        {35, 100, 500},
        {5, 5, 10},
        {5, 1, 1},
        {5, 1, 1},
    }};
    static constexpr std::array<ChestKind, CHEST_KINDS> CHEST_B = {{
        {40, 2000, 8000},
        {30, 500, 1500},
        {10, 10, 30},
        {10, 1, 2},
        {10, 1, 1},
    }};

    // ---- the lab ----
    static constexpr int DUZI_UPG_MAX_LV = 49;
    static constexpr int DUZI_UPG_SLOTS = 4;
    // The price of lab level L to L + 1: negative is gold, positive energy.
    static constexpr std::array<Int, DUZI_UPG_MAX_LV> DUZI_UPG_PRICE = {
        -400, -800, -1200, -1600, -2000, -3000, -4000, -5000, -6000, 200,   300,  400,  500,
        600,  700,  800,   900,   1000,  1100,  1300,  1500,  1700,  1900,  2100, 2300, 2500,
        2700, 2900, 3100,  3400,  3700,  4000,  4300,  4600,  4900,  5200,  5500, 5800, 6100,
        6500, 7000, 7500,  8000,  8500,  9000,  9500,  10000, 10500, 11000,
    };
    // Energy prices of the napalm bomb's two slots and the dinopower's, by level.
    static constexpr std::array<Int, 19> SKILL_POWER_PRICE = {600,   1200,  1800,  2400,  3000,  3600,  4200,
                                                              4800,  6000,  7400,  9000,  10800, 12400, 14400,
                                                              16600, 18800, 20000, 22400, 24800};
    static constexpr std::array<Int, 4> SKILL_NUM_PRICE = {2000, 6000, 14000, 30000};
    static constexpr std::array<Int, 4> POWER_PRICE = {2000, 6000, 18000, 40000};
    /// Energy that one crystal stands for when crystals pay an energy price.
    static constexpr Int ENERGY_PER_JEWEL = 40;

    /// 0 to 4 for "D" to "S"; -1 for anything else.
    static int gradeOf(char letter) {
        for (int g = 0; g < GRADES; ++g)
            if (GRADE_LETTERS[static_cast<std::size_t>(g)] == letter) return g;
        return -1;
    }
    /// Level 1 to 20 of an experience at a grade.
    static int levelOf(int grade, Int exp) {
        int level = 1;
        for (int l = 1; l < MAX_LV; ++l)
            if (exp >= EXP_TABLE[static_cast<std::size_t>(l)][static_cast<std::size_t>(grade)]) level = l + 1;
        return level;
    }
    static Int energyInJewel(Int energy) { return (energy + ENERGY_PER_JEWEL - 1) / ENERGY_PER_JEWEL; }
};

}  // namespace server
