/*
 * Stores quest strings as rows of their own and daily quest states as column pairs of the account
 * row. The daily methods go through one table that maps a quest key to its update statement and
 * its row fields. Reads of daily states use the AccountRow passed in, while writes go straight to
 * the database and leave that row as it was.
 */
#include "server/store/QuestStore.hpp"

#include <array>

#include "server/Database.hpp"
#include "server/store/AccountRow.hpp"

namespace server {

namespace {

// The account columns of each daily quest. Statement texts are put together from these
// constants only; values are always bound.
struct DailyColumns {
    // A new daily quest needs an entry with all four parts; state and day point to the members
    // that hold the same two columns the statement writes.
    std::string_view key;
    const char* update;
    std::int64_t AccountRow::*state;
    std::int64_t AccountRow::*day;
};
constexpr std::array<DailyColumns, 3> DAILY = {{
    {"dayStage", "UPDATE accounts SET day_stage = ?1, day_stage_day = ?2 WHERE custno = ?3",
     &AccountRow::dayStage, &AccountRow::dayStageDay},
    {"dayArena", "UPDATE accounts SET day_arena = ?1, day_arena_day = ?2 WHERE custno = ?3",
     &AccountRow::dayArena, &AccountRow::dayArenaDay},
    {"dayDraw", "UPDATE accounts SET day_draw = ?1, day_draw_day = ?2 WHERE custno = ?3",
     &AccountRow::dayDraw, &AccountRow::dayDrawDay},
}};

// The result points into the constant table, so it stays valid for the whole run; null means the
// key is no daily quest.
const DailyColumns* dailyColumns(std::string_view key) {
    for (const auto& columns : DAILY)
        if (columns.key == key) return &columns;
    return nullptr;
}

}  // namespace

QuestStore::Strings QuestStore::load(std::int64_t custno) {
    Statement select = mDb.prepare("SELECT dcode, qkey, qvalue FROM quest_strings WHERE custno = ?1");
    select.bind(1, custno);
    Strings strings;
    while (select.step()) strings[{select.text(0), select.text(1)}] = select.text(2);
    return strings;
}

std::string QuestStore::get(std::int64_t custno, std::string_view dcode, std::string_view key) {
    Statement select =
        mDb.prepare("SELECT qvalue FROM quest_strings WHERE custno = ?1 AND dcode = ?2 AND qkey = ?3");
    select.bind(1, custno).bind(2, dcode).bind(3, key);
    return select.step() ? select.text(0) : std::string();
}

void QuestStore::store(std::int64_t custno, std::string_view dcode, std::string_view key,
                       std::string_view value) {
    Statement upsert = mDb.prepare(
        "INSERT INTO quest_strings (custno, dcode, qkey, qvalue) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (custno, dcode, qkey) DO UPDATE SET qvalue = excluded.qvalue");
    upsert.bind(1, custno).bind(2, dcode).bind(3, key).bind(4, value);
    upsert.run();
}

QuestStore::Daily QuestStore::dailyOf(const AccountRow& account, std::string_view key) {
    const DailyColumns* columns = dailyColumns(key);
    if (!columns) return {};
    return {account.*columns->state, account.*columns->day};
}

bool QuestStore::setDaily(std::int64_t custno, std::string_view key, const Daily& daily) {
    const DailyColumns* columns = dailyColumns(key);
    if (!columns) return false;
    // State and day are written together, since a state counts only for the day stored with it.
    Statement update = mDb.prepare(columns->update);
    update.bind(1, daily.state).bind(2, daily.day).bind(3, custno);
    update.run();
    return true;
}

std::int64_t QuestStore::stateOn(const AccountRow& account, std::string_view key, std::int64_t day) {
    const Daily daily = dailyOf(account, key);
    // No reset job is needed: a quest stored as DONE on day 10 reads 2 for day 10 and 0 for day
    // 11. An unknown key reads READY on any day.
    return daily.day == day ? daily.state : Daily::READY;
}

void QuestStore::clearOn(const AccountRow& account, std::string_view key, std::int64_t day) {
    // The check uses the passed row, so it must be current: with a row read before DONE was
    // stored, the write below would put the quest back to CLEAR.
    if (stateOn(account, key, day) != Daily::READY) return;
    setDaily(account.custno, key, {Daily::CLEAR, day});
}

}  // namespace server
