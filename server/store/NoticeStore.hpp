#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace server {

class Database;

/// One notice: a text notice ("notice_new"), an image notice ("notice_img", the picture's
/// file name in `desc_k`/`desc_e`) or the S-grade draw event ("grade_s_up").
struct NoticeRow {
    std::int64_t id = 0;
    std::string type;
    std::int64_t sdate = 0;
    std::int64_t edate = 0;
    std::string descK;
    std::string descE;
    std::string data;
    double verMin = 0;
    double verMax = 999999999;
};

/// The notices shown to every account.
class NoticeStore {
  public:
    explicit NoticeStore(Database& db) : mDb(db) {}

    std::int64_t insert(const NoticeRow& row);
    /// Notices whose end lies after the given time, in the order they were made.
    std::vector<NoticeRow> running(std::int64_t now);

  private:
    Database& mDb;
};

}  // namespace server
