#include "server/store/MailStore.hpp"

#include "server/Database.hpp"

namespace server {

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

std::vector<MailRow> MailStore::open(std::int64_t custno, std::int64_t now) {
    Statement select = mDb.prepare(
        "SELECT idx, mail_type, desc_k, desc_e, desc_j, ret_type, ret_value, rdate, dcode FROM mail "
        "WHERE custno = ?1 AND received = 0 AND rdate > ?2 ORDER BY idx");
    select.bind(1, custno).bind(2, now);
    std::vector<MailRow> rows;
    while (select.step()) {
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
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace server
