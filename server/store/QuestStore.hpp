#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace server {

class Database;
struct AccountRow;

/// The quest states of an account: the quest strings, stored by key as the client writes
/// them (the account's own strings, `upgEqp` and `slotEqp`, under the dinobot code ""),
/// and the three daily quests, each with the server day it was set on.
class QuestStore {
  public:
    /// Orders (dinobot code, key) pairs, and finds one by views without copying them.
    struct KeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const int first = std::string_view(a.first).compare(std::string_view(b.first));
            return first != 0 ? first < 0 : std::string_view(a.second) < std::string_view(b.second);
        }
    };
    /// (dinobot code or "", key) to the stored string.
    using Strings = std::map<std::pair<std::string, std::string>, std::string, KeyLess>;

    /// A daily quest's state digit and the server day it was set on (0: never).
    struct Daily {
        static constexpr std::int64_t READY = 0;
        static constexpr std::int64_t CLEAR = 1;
        static constexpr std::int64_t DONE = 2;
        std::int64_t state = READY;
        std::int64_t day = 0;
    };

    explicit QuestStore(Database& db) : mDb(db) {}

    Strings load(std::int64_t custno);
    /// One stored string; "" when none is stored.
    std::string get(std::int64_t custno, std::string_view dcode, std::string_view key);
    void store(std::int64_t custno, std::string_view dcode, std::string_view key, std::string_view value);

    /// The daily quest of that key ("dayStage", "dayArena", "dayDraw") as the account row
    /// holds it; all zero for any other key.
    static Daily dailyOf(const AccountRow& account, std::string_view key);
    /// Stores a daily quest's state for that day; false for a key that is no daily quest.
    bool setDaily(std::int64_t custno, std::string_view key, const Daily& daily);
    /// The state of that daily quest on that server day: READY when it was set on another.
    static std::int64_t stateOn(const AccountRow& account, std::string_view key, std::int64_t day);
    /// The server's own sight of what a daily quest asks for (a draw, a won battle): the quest
    /// becomes CLEAR for that day, unless it is cleared or rewarded that day already.
    void clearOn(const AccountRow& account, std::string_view key, std::int64_t day);

  private:
    Database& mDb;
};

}  // namespace server
