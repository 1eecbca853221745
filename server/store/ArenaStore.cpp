/*
 * Keeps the arena's player records, stored teams and weekly rows. A player's record is created on
 * demand by player, while the setters only update, so player has to run for an account before
 * setStreak or setEnTier can have an effect. Teams saved by storeTeam are what nearestTeams later
 * offers to others. weekRanking and weekRank must rank by the same order, so a change to one has
 * to be made in the other.
 */
#include "server/store/ArenaStore.hpp"

#include "server/Database.hpp"
#include "server/DatabaseError.hpp"
#include "server/Random.hpp"

namespace server {

namespace {
// 32 characters, leaving out I, O, 0 and 1. Eleven of them are drawn per id after the leading P,
// which gives 32^11, or 2^55, possible ids.
constexpr std::string_view ID_LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr std::size_t ID_LENGTH = 12;

// readTeam reads these by index and storeTeam binds them as ?1 to ?11, both in this order.
constexpr const char* TEAM_COLUMNS =
    "custno, dcode, team0, team1, bmmr, smmr, skill_up0, skill_up1, power_up0, power_up1, searched";

ArenaStore::Team readTeam(const Statement& row) {
    ArenaStore::Team team;
    team.custno = row.integer(0);
    team.dcode = row.text(1);
    team.team0 = row.text(2);
    team.team1 = row.text(3);
    team.bmmr = row.integer(4);
    team.smmr = row.integer(5);
    team.skillUp0 = row.integer(6);
    team.skillUp1 = row.integer(7);
    team.powerUp0 = row.integer(8);
    team.powerUp1 = row.integer(9);
    team.searched = row.integer(10);
    return team;
}
}  // namespace

bool ArenaStore::isPublicId(std::string_view text) {
    if (text.size() != ID_LENGTH || text.front() != 'P') return false;
    for (char c : text.substr(1))
        if (ID_LETTERS.find(c) == std::string_view::npos) return false;
    return true;
}

ArenaStore::Player ArenaStore::player(std::int64_t custno, Random& random) {
    {
        Statement find =
            mDb.prepare("SELECT public_id, streak, en_tier FROM arena_players WHERE custno = ?1");
        find.bind(1, custno);
        if (find.step()) return {find.text(0), find.integer(1), find.integer(2)};
    }
    std::string id;
    // id stays empty until a drawn text is found unused; after 16 taken ones in a row the method
    // throws rather than store a duplicate.
    for (int attempt = 0; attempt < 16 && id.empty(); ++attempt) {
        std::string drawn(ID_LENGTH, 'P');
        for (std::size_t i = 1; i < ID_LENGTH; ++i) {
            const auto pick = random.range(0, static_cast<std::int64_t>(ID_LETTERS.size()) - 1);
            drawn[i] = ID_LETTERS[static_cast<std::size_t>(pick)];
        }
        if (!findByPublicId(drawn)) id = std::move(drawn);
    }
    if (id.empty()) throw DatabaseError("no free public id");
    Statement insert = mDb.prepare("INSERT INTO arena_players (custno, public_id) VALUES (?1, ?2)");
    insert.bind(1, custno).bind(2, id);
    insert.run();
    // The insert leaves streak and en_tier to the table's defaults. These values must agree with
    // them, because the next call reads the stored columns instead.
    return {id, 0, -1};
}

void ArenaStore::setStreak(std::int64_t custno, std::int64_t streak) {
    Statement update = mDb.prepare("UPDATE arena_players SET streak = ?2 WHERE custno = ?1");
    update.bind(1, custno).bind(2, streak);
    update.run();
}

void ArenaStore::setEnTier(std::int64_t custno, std::int64_t tier) {
    Statement update = mDb.prepare("UPDATE arena_players SET en_tier = ?2 WHERE custno = ?1");
    update.bind(1, custno).bind(2, tier);
    update.run();
}

std::optional<std::int64_t> ArenaStore::findByPublicId(std::string_view publicId) {
    Statement find = mDb.prepare("SELECT custno FROM arena_players WHERE public_id = ?1");
    find.bind(1, publicId);
    if (!find.step()) return std::nullopt;
    return find.integer(0);
}

// On a key conflict SQLite deletes the old row and inserts the new one, so the team is replaced
// whole and nothing of the earlier search remains in it.
void ArenaStore::storeTeam(const Team& team) {
    Statement store = mDb.prepare(std::string("INSERT OR REPLACE INTO arena_teams (") + TEAM_COLUMNS +
                                  ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    store.bind(1, team.custno)
        .bind(2, team.dcode)
        .bind(3, team.team0)
        .bind(4, team.team1)
        .bind(5, team.bmmr)
        .bind(6, team.smmr)
        .bind(7, team.skillUp0)
        .bind(8, team.skillUp1)
        .bind(9, team.powerUp0)
        .bind(10, team.powerUp1)
        .bind(11, team.searched);
    store.run();
}

std::optional<ArenaStore::Team> ArenaStore::team(std::int64_t custno, std::string_view dcode) {
    Statement find = mDb.prepare(std::string("SELECT ") + TEAM_COLUMNS +
                                 " FROM arena_teams WHERE custno = ?1 AND dcode = ?2");
    find.bind(1, custno).bind(2, dcode);
    if (!find.step()) return std::nullopt;
    return readTeam(find);
}

std::vector<ArenaStore::Team> ArenaStore::nearestTeams(std::int64_t exceptCustno, std::int64_t bmmr,
                                                       std::int64_t window, std::int64_t since, int limit) {
    // The nearest few are picked on the small columns first; only they are read whole.
    static constexpr const char* NEAREST_ORDER = " ORDER BY abs(bmmr - ?3), searched DESC, custno";
    // The inner select applies the filter and the limit; the outer one repeats the order because
    // IN does not preserve it. With bmmr 1000 and window 200, teams from 800 to 1200 inclusive
    // qualify, and 950 comes before 1100. Equal distances go to the later search, then to the
    // lower custno.
    Statement find =
        mDb.prepare(std::string("SELECT ") + TEAM_COLUMNS +
                    " FROM arena_teams WHERE rowid IN (SELECT rowid FROM arena_teams"
                    " WHERE bmmr BETWEEN ?3 - ?4 AND ?3 + ?4 AND custno <> ?1 AND searched >= ?2" +
                    NEAREST_ORDER + " LIMIT ?5)" + NEAREST_ORDER);
    // The numbers differ from the parameter order: since is ?2, while bmmr is ?3, the number
    // NEAREST_ORDER relies on.
    find.bind(1, exceptCustno).bind(2, since).bind(3, bmmr).bind(4, window).bind(5, limit);
    std::vector<Team> teams;
    while (find.step()) teams.push_back(readTeam(find));
    return teams;
}

// A conflict updates the existing row, which keeps its rowid, the last tie-break in both ranking
// queries. Replacing the row as storeTeam does could give it a new rowid and move it behind its
// equals.
void ArenaStore::storeWeekRow(std::int64_t week, std::int64_t custno, std::string_view dcode,
                              std::int64_t tier, std::int64_t score, std::int64_t win) {
    // The first save of the week fixes the row's order among equals.
    Statement store = mDb.prepare(
        "INSERT INTO arena_week (week, custno, dcode, tier, score, win) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
        " ON CONFLICT (week, custno, dcode) DO UPDATE SET tier = ?4, score = ?5, win = ?6");
    store.bind(1, week).bind(2, custno).bind(3, dcode).bind(4, tier).bind(5, score).bind(6, win);
    store.run();
}

// Both joins are inner, so a weekly row appears only if its account and its player record exist.
std::vector<ArenaStore::RankRow> ArenaStore::weekRanking(std::int64_t week, std::int64_t tier, int limit) {
    Statement find = mDb.prepare(
        "SELECT w.custno, p.public_id, a.nick, w.dcode, w.score, w.win, w.tier FROM arena_week w"
        " JOIN accounts a ON a.custno = w.custno JOIN arena_players p ON p.custno = w.custno"
        " WHERE w.week = ?1 AND w.tier = ?2 ORDER BY w.score DESC, w.win DESC, w.rowid LIMIT ?3");
    find.bind(1, week).bind(2, tier).bind(3, limit);
    std::vector<RankRow> rows;
    while (find.step()) {
        rows.push_back({find.integer(0), find.text(1), find.text(2), find.text(3), find.integer(4),
                        find.integer(5), find.integer(6)});
    }
    return rows;
}

std::optional<std::pair<std::int64_t, std::int64_t>> ArenaStore::weekRank(std::int64_t week,
                                                                          std::int64_t custno,
                                                                          std::string_view dcode) {
    Statement own = mDb.prepare(
        "SELECT tier, score, win, rowid FROM arena_week WHERE week = ?1 AND custno = ?2 AND dcode = ?3");
    own.bind(1, week).bind(2, custno).bind(3, dcode);
    if (!own.step()) return std::nullopt;
    const std::int64_t tier = own.integer(0);
    const std::int64_t score = own.integer(1);
    const std::int64_t win = own.integer(2);
    const std::int64_t rowid = own.integer(3);
    // Counts the rows of the same week and tier that rank ahead. For a row with score 50, 3 wins
    // and rowid 8, the rows 60/1/9, 50/4/12 and 50/3/5 are ahead and 50/3/10 is not, so the rank
    // is 4.
    Statement ahead = mDb.prepare(
        "SELECT count(*) FROM arena_week WHERE week = ?1 AND tier = ?2 AND (score > ?3 OR (score = ?3 AND"
        " (win > ?4 OR (win = ?4 AND rowid < ?5))))");
    ahead.bind(1, week).bind(2, tier).bind(3, score).bind(4, win).bind(5, rowid);
    const std::int64_t before = ahead.step() ? ahead.integer(0) : 0;
    return std::make_pair(before + 1, tier);
}

// Runs three separate deletes and opens no transaction itself, so they succeed or fail together
// only inside the caller's. A later player call for this custno would draw a new public id.
void ArenaStore::deleteAccount(std::int64_t custno) {
    for (const char* sql :
         {"DELETE FROM arena_week WHERE custno = ?1", "DELETE FROM arena_teams WHERE custno = ?1",
          "DELETE FROM arena_players WHERE custno = ?1"}) {
        Statement remove = mDb.prepare(sql);
        remove.bind(1, custno);
        remove.run();
    }
}

}  // namespace server
