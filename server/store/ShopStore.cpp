/*
 * Writes the results of shop actions to accounts, dinobots and armour, and keeps a separate shop
 * record per account. The setters store the final value they are given and neither add to the old
 * one nor check costs or limits, so the caller works these out first. Slots choose among fixed
 * statements, and a slot outside the table is ignored without an error.
 */
#include "server/store/ShopStore.hpp"

#include <array>

#include "server/Database.hpp"

namespace server {

namespace {
// Column names are never built from a request: each slot has its own fixed statement.
constexpr std::array<const char*, 2> SKILL_SQL = {"UPDATE accounts SET skil_lv_0 = ?2 WHERE custno = ?1",
                                                  "UPDATE accounts SET skil_lv_1 = ?2 WHERE custno = ?1"};
// The position in the array is the slot number, here and in the other statement tables, so
// reordering entries would send levels to the wrong column.
constexpr std::array<const char*, 2> POWER_SQL = {"UPDATE accounts SET dpow_lv_0 = ?2 WHERE custno = ?1",
                                                  "UPDATE accounts SET dpow_lv_1 = ?2 WHERE custno = ?1"};
constexpr std::array<const char*, 4> LAB_SQL = {
    "UPDATE dinobots SET a_lv = ?3 WHERE custno = ?1 AND dcode = ?2",
    "UPDATE dinobots SET d_lv = ?3 WHERE custno = ?1 AND dcode = ?2",
    "UPDATE dinobots SET h_lv = ?3 WHERE custno = ?1 AND dcode = ?2",
    "UPDATE dinobots SET s_lv = ?3 WHERE custno = ?1 AND dcode = ?2",
};

// The statement must take the account as ?1 and the value as ?2; swapped numbers would still run,
// but would look up the account by the value.
void setAccountValue(Database& db, const char* sql, std::int64_t custno, std::int64_t value) {
    Statement update = db.prepare(sql);
    update.bind(1, custno).bind(2, value);
    update.run();
}
}  // namespace

std::optional<ArmourRow> ShopStore::armour(std::int64_t custno, std::int64_t idx) {
    return ArmourStore(mDb).find(custno, idx);
}

// Matching the account as well as the item id keeps a call from deleting another account's item;
// when nothing matches, nothing happens.
void ShopStore::removeArmour(std::int64_t custno, std::int64_t idx) {
    Statement remove = mDb.prepare("DELETE FROM armour WHERE custno = ?1 AND idx = ?2");
    remove.bind(1, custno).bind(2, idx);
    remove.run();
}

// Replaces the stored experience, so pass the new total and not the gain.
void ShopStore::setArmourExp(std::int64_t custno, std::int64_t idx, std::int64_t exp) {
    Statement update = mDb.prepare("UPDATE armour SET exp = ?3 WHERE custno = ?1 AND idx = ?2");
    update.bind(1, custno).bind(2, idx).bind(3, exp);
    update.run();
}

void ShopStore::setSlotEqp(std::int64_t custno, std::int64_t slots) {
    setAccountValue(mDb, "UPDATE accounts SET slot_eqp = ?2 WHERE custno = ?1", custno, slots);
}

void ShopStore::setMaxUpg(std::int64_t custno, std::int64_t level) {
    setAccountValue(mDb, "UPDATE accounts SET max_upg = ?2 WHERE custno = ?1", custno, level);
}

// Both times are written together; when only one box changes, pass the stored time of the other.
void ShopStore::setBoxTimes(std::int64_t custno, std::int64_t boxA, std::int64_t boxB) {
    Statement update = mDb.prepare("UPDATE accounts SET box_a = ?2, box_b = ?3 WHERE custno = ?1");
    update.bind(1, custno).bind(2, boxA).bind(3, boxB);
    update.run();
}

void ShopStore::setSkillLv(std::int64_t custno, int slot, std::int64_t level) {
    if (slot >= 0 && slot < static_cast<int>(SKILL_SQL.size()))
        setAccountValue(mDb, SKILL_SQL[static_cast<std::size_t>(slot)], custno, level);
}

void ShopStore::setPowerLv(std::int64_t custno, int slot, std::int64_t level) {
    if (slot >= 0 && slot < static_cast<int>(POWER_SQL.size()))
        setAccountValue(mDb, POWER_SQL[static_cast<std::size_t>(slot)], custno, level);
}

void ShopStore::unlockDinobot(std::int64_t custno, std::string_view dcode) {
    Statement update = mDb.prepare("UPDATE dinobots SET lockf = 'N' WHERE custno = ?1 AND dcode = ?2");
    update.bind(1, custno).bind(2, dcode);
    update.run();
}

void ShopStore::setLabLevel(std::int64_t custno, std::string_view dcode, int slot, std::int64_t level) {
    // Slots 0 to 3 write a_lv, d_lv, h_lv and s_lv in that order. Slot 4 or -1 returns before the
    // array is indexed.
    if (slot < 0 || slot >= static_cast<int>(LAB_SQL.size())) return;
    Statement update = mDb.prepare(LAB_SQL[static_cast<std::size_t>(slot)]);
    update.bind(1, custno).bind(2, dcode).bind(3, level);
    update.run();
}

ShopStore::Record ShopStore::record(std::int64_t custno) {
    Statement select =
        mDb.prepare("SELECT best_grade, reopened_a, reopened_b FROM shop_records WHERE custno = ?1");
    select.bind(1, custno);
    Record record;
    // An account without a saved row gets a Record with its initial values, and reading doesn't
    // create the row.
    if (select.step()) {
        record.bestGrade = select.int32(0);
        record.reopenedA = select.integer(1);
        record.reopenedB = select.integer(2);
    }
    return record;
}

// Overwrites all three values, so to change one, load the record, edit it and save it whole.
// Unlike the battle records, nothing here keeps the higher grade: saving a lower bestGrade lowers
// it.
void ShopStore::saveRecord(std::int64_t custno, const Record& record) {
    // The update half reuses ?2 to ?4, so both halves store the same bound values and the first
    // save needs no separate path.
    Statement upsert = mDb.prepare(
        "INSERT INTO shop_records (custno, best_grade, reopened_a, reopened_b) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (custno) DO UPDATE SET best_grade = ?2, reopened_a = ?3, reopened_b = ?4");
    upsert.bind(1, custno).bind(2, record.bestGrade).bind(3, record.reopenedA).bind(4, record.reopenedB);
    upsert.run();
}

}  // namespace server
