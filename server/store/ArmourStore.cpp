/*
 * Stores armour items and reads them back per account. Every select filters on custno, so the id
 * of an item held by another account finds nothing. Rows are read by column position, so list and
 * find have to name the same ten columns in the same order.
 */
#include "server/store/ArmourStore.hpp"

#include <algorithm>

#include "server/Database.hpp"

namespace server {

namespace {
// Both selects name the columns in this order.
ArmourRow armourRowOf(Statement& select) {
    ArmourRow row;
    row.idx = select.integer(0);
    row.duziCode = select.text(1);
    row.code = select.text(2);
    row.att = select.integer(3);
    row.def = select.integer(4);
    row.sta = select.integer(5);
    row.spd = select.integer(6);
    row.ctd = select.integer(7);
    row.ctp = select.integer(8);
    row.exp = select.integer(9);
    return row;
}
}  // namespace

// idx is absent from the columns, so the database assigns it.
std::int64_t ArmourStore::insert(std::int64_t custno, const ArmourRow& row) {
    Statement insert = mDb.prepare(
        "INSERT INTO armour (custno, duzi_code, code, att, def, sta, spd, ctd, ctp, exp) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.bind(1, custno)
        .bind(2, row.duziCode)
        .bind(3, row.code)
        .bind(4, row.att)
        .bind(5, row.def)
        .bind(6, row.sta)
        .bind(7, row.spd)
        .bind(8, row.ctd)
        .bind(9, row.ctp)
        .bind(10, row.exp);
    insert.run();
    // Has to be read right after the insert, before another insert on the same connection changes
    // it.
    return mDb.lastInsertId();
}

std::vector<ArmourRow> ArmourStore::list(std::int64_t custno) {
    // Sorted here rather than by SQLite: the owner's index gives the rows by dinobot, and
    // SQLite would build a sorter for every list, however short.
    Statement select = mDb.prepare(
        "SELECT idx, duzi_code, code, att, def, sta, spd, ctd, ctp, exp FROM armour WHERE custno = ?1");
    select.bind(1, custno);
    std::vector<ArmourRow> rows;
    while (select.step()) rows.push_back(armourRowOf(select));
    std::sort(rows.begin(), rows.end(), [](const ArmourRow& a, const ArmourRow& b) { return a.idx < b.idx; });
    return rows;
}

std::optional<ArmourRow> ArmourStore::find(std::int64_t custno, std::int64_t idx) {
    Statement select = mDb.prepare(
        "SELECT idx, duzi_code, code, att, def, sta, spd, ctd, ctp, exp FROM armour WHERE custno = ?1 AND "
        "idx = ?2");
    select.bind(1, custno).bind(2, idx);
    if (!select.step()) return std::nullopt;
    return armourRowOf(select);
}

std::int64_t ArmourStore::count(std::int64_t custno, std::string_view duziCode) {
    Statement select = mDb.prepare("SELECT COUNT(*) FROM armour WHERE custno = ?1 AND duzi_code = ?2");
    select.bind(1, custno).bind(2, duziCode);
    // COUNT gives one row holding 0 even when nothing matches; the fallback covers a step without
    // a row.
    return select.step() ? select.integer(0) : 0;
}

}  // namespace server
