#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/ArmourStore.hpp"

namespace server {

class Database;

/// What the purchase and upgrade actions change beyond the balances: single armour items,
/// the slot count, the chest times, the lab levels, the unlocks, and the shop's own record
/// of each account (the best armour grade it has owned, the chest openings whose second
/// opening was used).
class ShopStore {
  public:
    explicit ShopStore(Database& db) : mDb(db) {}

    /// The account's item with that id; none when the id is another account's or no item.
    std::optional<ArmourRow> armour(std::int64_t custno, std::int64_t idx);
    void removeArmour(std::int64_t custno, std::int64_t idx);
    void setArmourExp(std::int64_t custno, std::int64_t idx, std::int64_t exp);

    void setSlotEqp(std::int64_t custno, std::int64_t slots);
    void setMaxUpg(std::int64_t custno, std::int64_t level);
    void setBoxTimes(std::int64_t custno, std::int64_t boxA, std::int64_t boxB);
    /// The napalm bomb's slot 0 or 1, the dinopower's slot 0 or 1.
    void setSkillLv(std::int64_t custno, int slot, std::int64_t level);
    void setPowerLv(std::int64_t custno, int slot, std::int64_t level);

    void unlockDinobot(std::int64_t custno, std::string_view dcode);
    /// Lab slot 0 attack, 1 defence, 2 HP, 3 special attack.
    void setLabLevel(std::int64_t custno, std::string_view dcode, int slot, std::int64_t level);

    struct Record {
        /// 0 to 4 for D to S; -1 before the first item.
        int bestGrade = -1;
        /// The chest times whose second opening was taken, chest A and B.
        std::int64_t reopenedA = 0;
        std::int64_t reopenedB = 0;
    };
    Record record(std::int64_t custno);
    void saveRecord(std::int64_t custno, const Record& record);

  private:
    Database& mDb;
};

}  // namespace server
