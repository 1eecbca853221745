/*
 * Keeps one record row per account and dinobot, created by whichever achievement comes first. The
 * writes are upserts: the insert half starts the record with the new value, and the conflict half
 * merges it into the existing one. Best values go through MAX, so reports may arrive repeated or
 * out of order, while battle results are counted on each call and must be reported once per
 * battle.
 */
#include "server/store/RecordStore.hpp"

#include "server/Database.hpp"

namespace server {

namespace {

// One statement text per grade, put together from these constants only.
constexpr std::array<const char*, 5> ARMOUR_UPDATES = {
    "INSERT INTO dinobot_records (custno, dcode, best_lv_d) VALUES (?1, ?2, ?3) ON CONFLICT (custno, dcode) "
    "DO UPDATE SET best_lv_d = MAX(best_lv_d, excluded.best_lv_d)",
    "INSERT INTO dinobot_records (custno, dcode, best_lv_c) VALUES (?1, ?2, ?3) ON CONFLICT (custno, dcode) "
    "DO UPDATE SET best_lv_c = MAX(best_lv_c, excluded.best_lv_c)",
    "INSERT INTO dinobot_records (custno, dcode, best_lv_b) VALUES (?1, ?2, ?3) ON CONFLICT (custno, dcode) "
    "DO UPDATE SET best_lv_b = MAX(best_lv_b, excluded.best_lv_b)",
    "INSERT INTO dinobot_records (custno, dcode, best_lv_a) VALUES (?1, ?2, ?3) ON CONFLICT (custno, dcode) "
    "DO UPDATE SET best_lv_a = MAX(best_lv_a, excluded.best_lv_a)",
    "INSERT INTO dinobot_records (custno, dcode, best_lv_s) VALUES (?1, ?2, ?3) ON CONFLICT (custno, dcode) "
    "DO UPDATE SET best_lv_s = MAX(best_lv_s, excluded.best_lv_s)",
};

}  // namespace

DinobotRecord RecordStore::load(std::int64_t custno, std::string_view dcode) {
    Statement select = mDb.prepare(
        "SELECT best_tier, wins, streak, best_streak, best_lv_d, best_lv_c, best_lv_b, best_lv_a, best_lv_s "
        "FROM dinobot_records WHERE custno = ?1 AND dcode = ?2");
    select.bind(1, custno).bind(2, dcode);
    DinobotRecord record;
    if (!select.step()) return record;
    record.bestTier = select.integer(0);
    record.wins = select.integer(1);
    record.streak = select.integer(2);
    record.bestStreak = select.integer(3);
    // Columns 4 to 8 hold the grades in ArmourGrade order, so index 0 is D from column 4 and index
    // 4 is S from column 8. Column list, enum and array must keep the same order.
    for (std::size_t i = 0; i < record.bestArmourLv.size(); ++i)
        record.bestArmourLv[i] = select.integer(4 + static_cast<int>(i));
    return record;
}

// With a best tier of 5 stored, reaching 3 leaves 5 and reaching 6 stores 6.
void RecordStore::tierReached(std::int64_t custno, std::string_view dcode, std::int64_t tier) {
    mDb.prepare(
           "INSERT INTO dinobot_records (custno, dcode, best_tier) VALUES (?1, ?2, ?3) "
           "ON CONFLICT (custno, dcode) DO UPDATE SET best_tier = MAX(best_tier, excluded.best_tier)")
        .bind(1, custno)
        .bind(2, dcode)
        .bind(3, tier)
        .run();
}

// The right-hand sides see the row as it was before the update, so best_streak has to compare with
// streak + 1. From streak 5 and best 5 a win gives 6 and 6; from streak 2 and best 5 it gives 3
// and 5.
void RecordStore::battleWon(std::int64_t custno, std::string_view dcode) {
    mDb.prepare(
           "INSERT INTO dinobot_records (custno, dcode, wins, streak, best_streak) VALUES (?1, ?2, 1, 1, 1) "
           "ON CONFLICT (custno, dcode) DO UPDATE SET wins = wins + 1, streak = streak + 1, "
           "best_streak = MAX(best_streak, streak + 1)")
        .bind(1, custno)
        .bind(2, dcode)
        .run();
}

// Only the running streak drops to 0; wins and best_streak stay. A first battle that is lost still
// creates the row, with the other columns at their table defaults.
void RecordStore::battleLost(std::int64_t custno, std::string_view dcode) {
    mDb.prepare(
           "INSERT INTO dinobot_records (custno, dcode) VALUES (?1, ?2) "
           "ON CONFLICT (custno, dcode) DO UPDATE SET streak = 0")
        .bind(1, custno)
        .bind(2, dcode)
        .run();
}

void RecordStore::armourLevelReached(std::int64_t custno, std::string_view dcode, ArmourGrade grade,
                                     std::int64_t level) {
    // The grade picks the statement by its position and is not range-checked, so it must be one of
    // the five enumerators. A new grade needs its own statement here.
    mDb.prepare(ARMOUR_UPDATES[static_cast<std::size_t>(grade)])
        .bind(1, custno)
        .bind(2, dcode)
        .bind(3, level)
        .run();
}

}  // namespace server
