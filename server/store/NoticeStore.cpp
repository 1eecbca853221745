/*
 * Stores notices and lists those that haven't ended. The listing tests only the end time; start
 * time and version range travel along in the rows, so a caller that cares about them has to
 * compare them itself.
 */
#include "server/store/NoticeStore.hpp"

#include "server/Database.hpp"

namespace server {

// The row's own id is not written; the database assigns one, which is returned.
std::int64_t NoticeStore::insert(const NoticeRow& row) {
    Statement insert = mDb.prepare(
        "INSERT INTO notices (type, sdate, edate, desc_k, desc_e, data, ver_min, ver_max) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.bind(1, row.type)
        .bind(2, row.sdate)
        .bind(3, row.edate)
        .bind(4, row.descK)
        .bind(5, row.descE)
        .bind(6, row.data)
        .bind(7, row.verMin)
        .bind(8, row.verMax);
    insert.run();
    return mDb.lastInsertId();
}

std::vector<NoticeRow> NoticeStore::running(std::int64_t now) {
    Statement select = mDb.prepare(
        "SELECT id, type, sdate, edate, desc_k, desc_e, data, ver_min, ver_max FROM notices "
        "WHERE edate > ?1 ORDER BY id");
    // The end is exclusive: a notice with edate 500 is listed at 499 but no longer at 500.
    select.bind(1, now);
    std::vector<NoticeRow> rows;
    while (select.step()) {
        NoticeRow row;
        row.id = select.integer(0);
        row.type = select.text(1);
        row.sdate = select.integer(2);
        row.edate = select.integer(3);
        row.descK = select.text(4);
        row.descE = select.text(5);
        row.data = select.text(6);
        row.verMin = select.real(7);
        row.verMax = select.real(8);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace server
