#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "custom/InGameConst.hpp"
#include "gameManager/EqpData.hpp"
#include "util/Singleton.hpp"

/// The player's armour: one inventory per dinobot (roster order), filled from the game-info
/// reply and kept in step with draws, quest rewards, sales and enhancements, and the armour
/// tables: levels from experience per grade, level bonuses, material values, prices, names,
/// icon frames and sort order. A worn item stays in its dinobot's inventory; the dinobot
/// records hold the same item object. Dinobot index -1 means the main dinobot.
class EqpMgr : public Singleton<EqpMgr> {
  public:
    using EqpPtr = std::shared_ptr<EqpData>;
    using EqpList = std::vector<EqpPtr>;

    static constexpr int DUZI_COUNT = 8;
    static constexpr int EQP_MAX_LV = 20;
    static constexpr int GRADE_COUNT = 5;
    // Hard limit of one dinobot's items and of the account's slots.
    static constexpr int SLOT_EQP_MAX = InGameConst::SLOT_EQP_MAX;

    // Total experience at which an item reaches each level; columns D, C, B, A, S.
    static constexpr std::array<std::array<int, GRADE_COUNT>, EQP_MAX_LV> EQP_EXP_TABLE = {{
        {0, 0, 0, 0, 0},                  //  1
        {15, 70, 300, 900, 2000},         //  2
        {31, 144, 615, 1880, 4100},       //  3
        {48, 222, 945, 2900, 6300},       //  4
        {66, 304, 1290, 3960, 8600},      //  5
        {85, 390, 1650, 5060, 11000},     //  6
        {105, 480, 2025, 6200, 13500},    //  7
        {126, 574, 2415, 7380, 16100},    //  8
        {148, 672, 2820, 8600, 18800},    //  9
        {171, 774, 3240, 9860, 21600},    // 10
        {195, 880, 3675, 11160, 24500},   // 11
        {220, 990, 4125, 12500, 27500},   // 12
        {246, 1104, 4590, 13880, 30600},  // 13
        {273, 1222, 5070, 15300, 33800},  // 14
        {301, 1344, 5565, 16760, 37100},  // 15
        {330, 1470, 6075, 18260, 40500},  // 16
        {360, 1600, 6600, 19800, 44000},  // 17
        {391, 1734, 7140, 21380, 47600},  // 18
        {423, 1872, 7695, 23000, 51300},  // 19
        {456, 2014, 8265, 24660, 55100},  // 20
    }};

    // Per-grade tables indexed by gradeOrder, columns D, C, B, A, S.
    static constexpr std::array<int, GRADE_COUNT> H_UP_STATUS = {1, 2, 3, 5, 10};
    static constexpr std::array<int, GRADE_COUNT> B_UP_STATUS = {1, 1, 1, 2, 3};
    static constexpr std::array<int, GRADE_COUNT> L_UP_STATUS = {10, 20, 50, 100, 220};
    static constexpr std::array<int, GRADE_COUNT> UPG_MAT_PRICE = {20, 80, 400, 1200, 2800};
    static constexpr std::array<int, GRADE_COUNT> UPG_MAT_EXP = {10, 40, 200, 500, 1100};
    static constexpr std::array<int, GRADE_COUNT> UPG_MAT_EXP_PLUS = {4, 15, 60, 180, 400};
    static constexpr std::array<int, GRADE_COUNT> SELL_PRICE = {20, 80, 400, 1200, 2800};
    static constexpr std::array<int, GRADE_COUNT> SELL_PRICE_PLUS = {2, 8, 30, 60, 200};
    static constexpr std::array<int, GRADE_COUNT> EVOL_PRICE = {300, 1000, 8000, 20000, 50000};

    EqpMgr() = default;

    /// Once at start; the tables are constants, so this only empties the inventories.
    void init();

    /// Rebuilds every inventory from the game-info `eqp_list`; anything but an array changes
    /// nothing. Entries whose `duzi_code` is none of the eight dinobots are dropped.
    void setUserEqpData(const nlohmann::json& eqpList);

    /// The dinobot's inventory itself (a live view); an empty list for an index outside the roster.
    const EqpList& getEqpDataAll(int duziIndex = -1) const;
    /// A new list of the items of that type ("" for all), sorted head, body, leg, then by grade
    /// and level, highest first. With `excluded` set: the enhancement materials for it, i.e. its
    /// type only, without itself and without the three items the dinobot wears.
    EqpList getEqpDataType(int duziIndex, std::string_view type, const EqpData* excluded = nullptr) const;
    /// The first item of that inventory with that id, or none.
    EqpPtr getEqpDataByIdx(int duziIndex, int idx) const;
    /// Appends a new item (experience 0, new mark on) built from a draw or reward entry, and
    /// gives it; none for an index outside the roster.
    EqpPtr inputBuyEqp(int duziIndex, const nlohmann::json& entry);
    /// Removes the first item with that id; nothing when there is none.
    void removeSellEqp(int duziIndex, int idx);
    bool getNewFlagEqp(int duziIndex) const;

    /// True when `added` more items would take the dinobot past the hard limit of 100 (the
    /// shop then refuses with "max_slot_num").
    bool chkSlotMax(int added, int duziIndex = -1) const;
    /// True when `added` more items still fit the account's slots (`slotEqp`): a draw of one or
    /// five, the three pieces of the start reward.
    bool chkSlotRoom(int added, int duziIndex = -1) const;
    /// The armour list's counter: the dinobot's item count, "/", the account's slots ("18/20").
    std::string getSlotStr(int duziIndex = -1) const;
    void unsetNewFlagEqp(int duziIndex);

    /// "D level Head - Yellow" and its Korean and Japanese forms; "" for other types or no item.
    static std::string getEqpName(const EqpData* item, std::string_view lang);
    /// The same in the current language.
    static std::string getEqpName(const EqpData* item);
    /// The inventory thumbnail's frame name: "thumbHead", "thumbBody" or "thumbLeg", the dinobot
    /// index, then the icon frame in four digits ("thumbBody20010"); "" for other types or no item.
    static std::string getEqpThumbName(const EqpData* item, int duziIndex);
    /// Icon frame 0 to 15: grade base (D 0, C 3, B 6, A 9, S 12) plus colour ("2" 1, "3" 2, "4" 3).
    static int getEqpImgFrm(std::string_view code);

    /// Level 1 to 20 of that experience for a grade; an unknown grade has no table and stays at 1.
    static int getLvForExp(std::string_view grade, int exp);
    /// Progress within the level as a real; 0 at level 20 and for an unknown grade.
    static double getExpPer(std::string_view grade, int lv, int exp);
    /// Experience still missing to the next level; 0 at level 20 and for an unknown grade.
    static int getExpForLvup(const EqpData& item);
    /// True for a head, body or leg item at level 20.
    static bool isMaxLv(const EqpData& item);
    /// The level bonus of the item's type: head attack, body defence, leg HP; 0 for others.
    static int getStatusForLv(const EqpData& item);
    static int getUpgMatPrice(const EqpData& item);
    static int getUpgMatExp(const EqpData& item);
    static int getSellPrice(const EqpData& item);
    static int getEvolPrice(const EqpData& item);

    /// True when the main dinobot holds an item of that grade at that level or above.
    bool chkEqpQuest(std::string_view grade, int lv) const;

    /// "S" 4, "A" 3, "B" 2, "C" 1, anything else 0.
    static int gradeOrderOf(std::string_view grade);
    static bool isKnownGrade(std::string_view grade);

  private:
    /// The inventory slot of a dinobot index (-1 main), or -1 outside the roster.
    static int slotOf(int duziIndex);
    EqpList* inventory(int duziIndex);
    const EqpList* inventory(int duziIndex) const;

    std::array<EqpList, DUZI_COUNT> mInventories;
};
