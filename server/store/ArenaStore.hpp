#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

class Database;
class Random;

/// The arena's own records: each account's public id (what rankings show in place of the
/// account number), its winning streak and the opponent tier of its last search; the teams
/// accounts stored with their searches, one per main dinobot, for other players' battles; and
/// the weekly ranking rows.
class ArenaStore {
  public:
    explicit ArenaStore(Database& db) : mDb(db) {}

    struct Player {
        std::string publicId;
        std::int64_t streak = 0;
        std::int64_t enTier = -1;
    };
    /// The account's record, made with a fresh public id on first use.
    Player player(std::int64_t custno, Random& random);
    void setStreak(std::int64_t custno, std::int64_t streak);
    void setEnTier(std::int64_t custno, std::int64_t tier);
    /// The account of a public id; none for an unknown one.
    std::optional<std::int64_t> findByPublicId(std::string_view publicId);
    /// A public id: "P" and 11 letters or digits, never a text of digits alone.
    static bool isPublicId(std::string_view text);

    struct Team {
        std::int64_t custno = 0;
        std::string dcode;
        std::string team0;  // JSON text of the checked team objects
        std::string team1;
        std::int64_t bmmr = 0;
        std::int64_t smmr = 0;
        std::int64_t skillUp0 = 0, skillUp1 = 0, powerUp0 = 0, powerUp1 = 0;
        std::int64_t searched = 0;
    };
    void storeTeam(const Team& team);
    std::optional<Team> team(std::int64_t custno, std::string_view dcode);
    /// Other accounts' teams searched since `since`, nearest first by |bmmr - value|, at most
    /// `limit` of them and only those within `window`.
    std::vector<Team> nearestTeams(std::int64_t exceptCustno, std::int64_t bmmr, std::int64_t window,
                                   std::int64_t since, int limit);

    struct RankRow {
        std::int64_t custno = 0;
        std::string publicId;
        std::string nick;
        std::string dcode;
        std::int64_t score = 0;
        std::int64_t win = 0;
        std::int64_t tier = 0;
    };
    /// The dinobot's row of that week, in the tier it now stands in.
    void storeWeekRow(std::int64_t week, std::int64_t custno, std::string_view dcode, std::int64_t tier,
                      std::int64_t score, std::int64_t win);
    /// The tier's rows of the week in rank order (score, then wins, then who got there first).
    std::vector<RankRow> weekRanking(std::int64_t week, std::int64_t tier, int limit);
    /// The rank (from 1) of the dinobot in its tier of the week, and that tier; none without a row.
    std::optional<std::pair<std::int64_t, std::int64_t>> weekRank(std::int64_t week, std::int64_t custno,
                                                                  std::string_view dcode);

    /// Removes everything of the account kept here.
    void deleteAccount(std::int64_t custno);

  private:
    Database& mDb;
};

}  // namespace server
