/*
 * Turns account and dinobot rows into SQL and back, over one database handle that the store
 * borrows. Two constants fix the column order, and the positional binds and reads below must
 * follow it, so a column added or moved in one place has to change in all of them. A new account
 * goes through insert, which returns the number it drew; the caller needs that number for
 * insertDinobot, load and the other calls that take a custno. Lookups that return a row give an
 * empty optional when there is none.
 */
#include "server/store/AccountStore.hpp"

#include "server/AccountNumber.hpp"
#include "server/Database.hpp"
#include "server/DatabaseError.hpp"
#include "server/Roster.hpp"

namespace server {

namespace {

// The column order that insert binds and load reads. Statement texts here are put
// together from these constants and numbered placeholders only; values are always bound.
constexpr const char* COLUMNS =
    "custno, adid, device_id, nick, created, tuto, user_duzi, jewel, user_gold, user_energy, "
    "slot_eqp, max_upg, vip, dvip, box_a, box_b, video_cash, pack_a, pack_b, free_ge, free_ee, free_je, "
    "skil_lv_0, skil_lv_1, dpow_lv_0, dpow_lv_1, reset_flag, remad, day_stage, day_stage_day, "
    "day_arena, day_arena_day, day_draw, day_draw_day, attend_cnt, attend_day";
// Must equal the number of names in COLUMNS and the number of next calls in insert, since the
// placeholder list is generated from it.
constexpr int COLUMN_COUNT = 36;

// Fifteen names, without custno: insertDinobot puts custno in front and so binds these as ?2 to
// ?16, while dinobotRowOf reads them from index 0 to 14.
constexpr const char* DINOBOT_COLUMNS =
    "dcode, exp, a_lv, d_lv, h_lv, s_lv, lockf, sup_t, stage, tier, score, mmr, win, lose, arena_yn";

}  // namespace

// The query allows for several accounts with one adid: the latest created wins, and on a tie the
// higher custno. Of accounts 7 and 9, both created at 500, 9 is returned.
std::optional<AccountStore::Found> AccountStore::findByAdid(std::string_view adid) {
    if (adid.empty()) return std::nullopt;
    Statement find = mDb.prepare(
        "SELECT custno, nick FROM accounts WHERE adid = ?1 ORDER BY created DESC, custno DESC LIMIT 1");
    find.bind(1, adid);
    if (!find.step()) return std::nullopt;
    return Found{find.integer(0), find.text(1)};
}

bool AccountStore::exists(std::int64_t custno) {
    Statement find = mDb.prepare("SELECT 1 FROM accounts WHERE custno = ?1");
    find.bind(1, custno);
    return find.step();
}

std::int64_t AccountStore::insert(const AccountRow& row) {
    // A number already taken is drawn again; inside the action's write transaction no
    // other account can take it between the check and the insert.
    std::int64_t custno = AccountNumber::draw();
    // Up to 17 numbers come into play, the first draw and 16 more. The loop can end on a last
    // number it has not looked up yet, which is why the check below runs once more.
    for (int attempt = 0; attempt < 16 && exists(custno); ++attempt) custno = AccountNumber::draw();
    if (exists(custno)) throw DatabaseError("no free account number");
    std::string sql = std::string("INSERT INTO accounts (") + COLUMNS + ") VALUES (";
    // Gives ?1, ?2 and so on up to ?36, with no comma before the first.
    for (int i = 1; i <= COLUMN_COUNT; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i);
    sql += ")";
    Statement insert = mDb.prepare(sql);
    // Placeholders count from 1, so next raises n before it binds. Swapping two calls of the same
    // type would still run, but store the values in each other's columns.
    int n = 0;
    // One value per column, in the order of COLUMNS.
    auto next = [&](const auto& value) { insert.bind(++n, value); };
    next(custno);
    next(row.adid);
    next(row.deviceId);
    next(row.nick);
    next(row.created);
    next(row.tuto);
    next(row.userDuzi);
    next(row.jewel);
    next(row.gold);
    next(row.energy);
    next(row.slotEqp);
    next(row.maxUpg);
    next(row.vip);
    next(row.dvip);
    next(row.boxA);
    next(row.boxB);
    next(row.videoCash);
    next(row.packA);
    next(row.packB);
    next(row.freeGe);
    next(row.freeEe);
    next(row.freeJe);
    next(row.skillLv[0]);
    next(row.skillLv[1]);
    next(row.powerLv[0]);
    next(row.powerLv[1]);
    next(row.resetFlag);
    next(row.remad);
    next(row.dayStage);
    next(row.dayStageDay);
    next(row.dayArena);
    next(row.dayArenaDay);
    next(row.dayDraw);
    next(row.dayDrawDay);
    next(row.attendCnt);
    next(row.attendDay);
    insert.run();
    return custno;
}

std::optional<AccountRow> AccountStore::load(std::int64_t custno) {
    // Built once, on the first call, since the text does not depend on the account.
    static const std::string SQL = std::string("SELECT ") + COLUMNS + " FROM accounts WHERE custno = ?1";
    Statement select = mDb.prepare(SQL);
    select.bind(1, custno);
    if (!select.step()) return std::nullopt;
    AccountRow row;
    // Result columns count from 0, unlike placeholders. Each read is a statement of its own, so
    // the increments happen in the written order.
    int c = 0;
    row.custno = select.integer(c++);
    row.adid = select.text(c++);
    row.deviceId = select.text(c++);
    row.nick = select.text(c++);
    row.created = select.integer(c++);
    row.tuto = select.text(c++);
    row.userDuzi = select.integer(c++);
    row.jewel = select.integer(c++);
    row.gold = select.integer(c++);
    row.energy = select.integer(c++);
    row.slotEqp = select.integer(c++);
    row.maxUpg = select.integer(c++);
    row.vip = select.integer(c++);
    row.dvip = select.integer(c++);
    row.boxA = select.integer(c++);
    row.boxB = select.integer(c++);
    row.videoCash = select.integer(c++);
    row.packA = select.integer(c++);
    row.packB = select.integer(c++);
    row.freeGe = select.integer(c++);
    row.freeEe = select.integer(c++);
    row.freeJe = select.integer(c++);
    row.skillLv[0] = select.integer(c++);
    row.skillLv[1] = select.integer(c++);
    row.powerLv[0] = select.integer(c++);
    row.powerLv[1] = select.integer(c++);
    row.resetFlag = select.text(c++);
    row.remad = select.integer(c++);
    row.dayStage = select.integer(c++);
    row.dayStageDay = select.integer(c++);
    row.dayArena = select.integer(c++);
    row.dayArenaDay = select.integer(c++);
    row.dayDraw = select.integer(c++);
    row.dayDrawDay = select.integer(c++);
    row.attendCnt = select.integer(c++);
    row.attendDay = select.integer(c++);
    return row;
}

// Writes absolute amounts, not differences: with row.gold at 70 the account ends at 70, whatever
// was added since the row was loaded. Load and update therefore belong in one transaction. Changes
// to other fields of the row are not saved here.
void AccountStore::updateBalances(const AccountRow& row) {
    Statement update = mDb.prepare(
        "UPDATE accounts SET user_gold = ?1, user_energy = ?2, jewel = ?3, free_ge = ?4, free_ee = ?5, "
        "free_je = ?6 WHERE custno = ?7");
    update.bind(1, row.gold)
        .bind(2, row.energy)
        .bind(3, row.jewel)
        .bind(4, row.freeGe)
        .bind(5, row.freeEe)
        .bind(6, row.freeJe)
        .bind(7, row.custno);
    update.run();
}

void AccountStore::insertDinobot(std::int64_t custno, const DinobotRow& row) {
    Statement insert =
        mDb.prepare(std::string("INSERT INTO dinobots (custno, ") + DINOBOT_COLUMNS +
                    ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)");
    insert.bind(1, custno)
        .bind(2, row.dcode)
        .bind(3, row.exp)
        .bind(4, row.attackLv)
        .bind(5, row.defenceLv)
        .bind(6, row.hpLv)
        .bind(7, row.skillLv)
        .bind(8, row.lockf)
        .bind(9, row.supT)
        .bind(10, row.stage)
        .bind(11, row.tier)
        .bind(12, row.score)
        .bind(13, row.mmr)
        .bind(14, row.win)
        .bind(15, row.lose)
        .bind(16, row.arenaYN);
    insert.run();
}

namespace {

// Expects a statement already stepped onto a row that selects exactly DINOBOT_COLUMNS. The result
// does not carry custno, so the caller has to keep track of whose dinobot it is.
DinobotRow dinobotRowOf(const Statement& select) {
    DinobotRow row;
    int c = 0;
    row.dcode = select.text(c++);
    row.exp = select.integer(c++);
    row.attackLv = select.integer(c++);
    row.defenceLv = select.integer(c++);
    row.hpLv = select.integer(c++);
    row.skillLv = select.integer(c++);
    row.lockf = select.text(c++);
    row.supT = select.integer(c++);
    row.stage = select.text(c++);
    row.tier = select.integer(c++);
    row.score = select.integer(c++);
    row.mmr = select.integer(c++);
    row.win = select.integer(c++);
    row.lose = select.integer(c++);
    row.arenaYN = select.text(c++);
    return row;
}

}  // namespace

std::vector<DinobotRow> AccountStore::dinobots(std::int64_t custno) {
    static const std::string SQL =
        std::string("SELECT ") + DINOBOT_COLUMNS + " FROM dinobots WHERE custno = ?1 ORDER BY dcode";
    Statement select = mDb.prepare(SQL);
    select.bind(1, custno);
    std::vector<DinobotRow> rows;
    rows.reserve(Roster::SIZE);
    while (select.step()) {
        DinobotRow row = dinobotRowOf(select);
        // Only the eight known codes are roster entries.
        if (Roster::indexOf(row.dcode)) rows.push_back(std::move(row));
    }
    return rows;
}

// The roster check comes first, so an unknown code ends here without a query, and a row stored
// under such a code stays hidden just as it does in dinobots.
std::optional<DinobotRow> AccountStore::dinobot(std::int64_t custno, std::string_view dcode) {
    if (!Roster::indexOf(dcode)) return std::nullopt;
    static const std::string SQL =
        std::string("SELECT ") + DINOBOT_COLUMNS + " FROM dinobots WHERE custno = ?1 AND dcode = ?2";
    Statement select = mDb.prepare(SQL);
    select.bind(1, custno).bind(2, dcode);
    if (!select.step()) return std::nullopt;
    return dinobotRowOf(select);
}

}  // namespace server
