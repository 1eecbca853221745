/*
 * Keeps mails as rows that carry their owner, a received flag and an expiry time. Mail goes in for
 * one account or for all accounts at once, is listed while open, and leaves the list when a claim
 * sets its flag; the row itself stays in the table.
 */
#include "server/store/MailStore.hpp"

#include "server/Database.hpp"

namespace server {

namespace {
// Reads by position, so a query passed here must select the nine columns in this order: idx, type,
// three descriptions, reward type and value, expiry, dinobot code.
MailRow readRow(const Statement& select) {
    MailRow row;
    row.idx = select.integer(0);
    row.mailType = select.text(1);
    row.descK = select.text(2);
    row.descE = select.text(3);
    row.descJ = select.text(4);
    row.retType = select.text(5);
    row.retValue = select.integer(6);
    row.rdate = select.integer(7);
    row.dcode = select.text(8);
    return row;
}
}  // namespace

std::int64_t MailStore::insert(std::int64_t custno, const MailRow& row) {
    Statement insert = mDb.prepare(
        "INSERT INTO mail (custno, mail_type, desc_k, desc_e, desc_j, ret_type, ret_value, rdate, dcode) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.bind(1, custno)
        .bind(2, row.mailType)
        .bind(3, row.descK)
        .bind(4, row.descE)
        .bind(5, row.descJ)
        .bind(6, row.retType)
        .bind(7, row.retValue)
        .bind(8, row.rdate)
        .bind(9, row.dcode);
    insert.run();
    return mDb.lastInsertId();
}

// One INSERT ... SELECT makes a copy per row in accounts, so an account created later doesn't get
// this mail. The owner comes from the SELECT, which is why the mail type is ?1 here and not ?2 as
// in insert.
std::int64_t MailStore::insertForAll(const MailRow& row) {
    Statement insert = mDb.prepare(
        "INSERT INTO mail (custno, mail_type, desc_k, desc_e, desc_j, ret_type, ret_value, rdate, dcode) "
        "SELECT custno, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8 FROM accounts");
    insert.bind(1, row.mailType)
        .bind(2, row.descK)
        .bind(3, row.descE)
        .bind(4, row.descJ)
        .bind(5, row.retType)
        .bind(6, row.retValue)
        .bind(7, row.rdate)
        .bind(8, row.dcode);
    insert.run();
    // changes() reports the rows of the last completed write on this connection, so no other write
    // may come between the insert and this query.
    Statement changed = mDb.prepare("SELECT changes()");
    return changed.step() ? changed.integer(0) : 0;
}

std::optional<MailRow> MailStore::claim(std::int64_t custno, std::int64_t idx, std::int64_t now) {
    Statement mark = mDb.prepare(
        "UPDATE mail SET received = 1 WHERE idx = ?1 AND custno = ?2 AND received = 0 AND rdate > ?3");
    mark.bind(1, idx).bind(2, custno).bind(3, now);
    mark.run();
    Statement changed = mDb.prepare("SELECT changes()");
    // One changed row means this call took the mail. Zero covers a wrong owner, an earlier claim
    // and an expiry at or before now: with rdate 500, a claim at 499 works and one at 500 doesn't.
    if (!changed.step() || changed.integer(0) != 1) return std::nullopt;

    Statement select = mDb.prepare(
        "SELECT idx, mail_type, desc_k, desc_e, desc_j, ret_type, ret_value, rdate, dcode FROM mail WHERE "
        "idx = ?1");
    select.bind(1, idx);
    if (!select.step()) return std::nullopt;
    return readRow(select);
}

std::vector<MailRow> MailStore::open(std::int64_t custno, std::int64_t now) {
    Statement select = mDb.prepare(
        "SELECT idx, mail_type, desc_k, desc_e, desc_j, ret_type, ret_value, rdate, dcode FROM mail "
        "WHERE custno = ?1 AND received = 0 AND rdate > ?2 ORDER BY idx");
    select.bind(1, custno).bind(2, now);
    std::vector<MailRow> rows;
    while (select.step()) rows.push_back(readRow(select));
    return rows;
}

}  // namespace server
