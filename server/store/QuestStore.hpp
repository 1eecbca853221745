#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace server {

class Database;

/// The quest strings of an account, stored by key as the client writes them. The
/// account's own strings (`upgEqp`, `slotEqp`) are kept under the dinobot code "".
class QuestStore {
  public:
    /// (dinobot code or "", key) to the stored string.
    using Strings = std::map<std::pair<std::string, std::string>, std::string>;

    explicit QuestStore(Database& db) : db_(db) {}

    Strings load(std::int64_t custno);
    void store(std::int64_t custno, std::string_view dcode, std::string_view key, std::string_view value);

  private:
    Database& db_;
};

}  // namespace server
