#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

/// One mail: a gift or message with its reward and its expiry (`rdate`, server seconds).
struct MailRow {
    std::int64_t idx = 0;
    std::string mailType;
    std::string descK;
    std::string descE;
    std::string descJ;
    std::string retType;
    std::int64_t retValue = 0;
    std::int64_t rdate = 0;
    std::string dcode;
};

/// The mailboxes of the accounts.
class MailStore {
  public:
    explicit MailStore(Database& db) : mDb(db) {}

    /// Stores a new mail and gives its id (the row's own idx is ignored).
    std::int64_t insert(std::int64_t custno, const MailRow& row);
    /// Stores one mail in every account's mailbox (an event gift); gives how many got it.
    std::int64_t insertForAll(const MailRow& row);
    /// Mail not yet received and not yet expired at the given time, oldest first.
    std::vector<MailRow> open(std::int64_t custno, std::int64_t now);
    /// Marks one of the account's open mails received and gives it; none when the mail is not
    /// the account's, was received already or has expired. The mark is taken in one step, so
    /// of two claims of one mail only the first gets it.
    std::optional<MailRow> claim(std::int64_t custno, std::int64_t idx, std::int64_t now);

  private:
    Database& mDb;
};

}  // namespace server
