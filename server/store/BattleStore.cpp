/*
 * Applies battle results to accounts and dinobots with small single-purpose updates. The setters
 * overwrite their columns with the given values, while addExp adds to the stored one. A setter
 * whose custno or dcode matches no row changes nothing and does not report it, so callers must
 * know that the row exists.
 */
#include "server/store/BattleStore.hpp"

#include "server/Database.hpp"
#include "server/store/AccountStore.hpp"

namespace server {

// A temporary AccountStore on the same database does the reading, so its roster check applies here
// too.
std::optional<DinobotRow> BattleStore::dinobot(std::int64_t custno, std::string_view dcode) {
    return AccountStore(mDb).dinobot(custno, dcode);
}

void BattleStore::setUserDuzi(std::int64_t custno, std::int64_t index) {
    Statement update = mDb.prepare("UPDATE accounts SET user_duzi = ?2 WHERE custno = ?1");
    update.bind(1, custno).bind(2, index);
    update.run();
}

std::int64_t BattleStore::addExp(std::int64_t custno, std::string_view dcode, std::int64_t amount) {
    // The sum is made in SQL, so no earlier read of exp is needed: 120 stored and an amount of 30
    // give 150.
    Statement update = mDb.prepare("UPDATE dinobots SET exp = exp + ?3 WHERE custno = ?1 AND dcode = ?2");
    update.bind(1, custno).bind(2, dcode).bind(3, amount);
    update.run();
    // Reads the new total back; 0 is also the answer when the account has no such dinobot.
    const auto row = dinobot(custno, dcode);
    return row ? row->exp : 0;
}

void BattleStore::setStage(std::int64_t custno, std::string_view dcode, std::string_view stage) {
    Statement update = mDb.prepare("UPDATE dinobots SET stage = ?3 WHERE custno = ?1 AND dcode = ?2");
    update.bind(1, custno).bind(2, dcode).bind(3, stage);
    update.run();
}

void BattleStore::setDvip(std::int64_t custno, std::int64_t dvip) {
    Statement update = mDb.prepare("UPDATE accounts SET dvip = ?2 WHERE custno = ?1");
    update.bind(1, custno).bind(2, dvip);
    update.run();
}

void BattleStore::setSupT(std::int64_t custno, std::string_view dcode, std::int64_t time) {
    Statement update = mDb.prepare("UPDATE dinobots SET sup_t = ?3 WHERE custno = ?1 AND dcode = ?2");
    update.bind(1, custno).bind(2, dcode).bind(3, time);
    update.run();
}

// Sets arena_yn to 'Y' along with the figures; no method of this class sets it back to 'N'.
void BattleStore::setStanding(std::int64_t custno, std::string_view dcode,
                              const ArenaRules::Standing& standing) {
    Statement update = mDb.prepare(
        "UPDATE dinobots SET tier = ?3, score = ?4, mmr = ?5, win = ?6, lose = ?7, arena_yn = 'Y'"
        " WHERE custno = ?1 AND dcode = ?2");
    update.bind(1, custno)
        .bind(2, dcode)
        .bind(3, standing.tier)
        .bind(4, standing.score)
        .bind(5, standing.mmr)
        .bind(6, standing.win)
        .bind(7, standing.lose);
    update.run();
}

void BattleStore::deleteAccount(std::int64_t custno) {
    // Every table of the account refers to it with ON DELETE CASCADE.
    Statement remove = mDb.prepare("DELETE FROM accounts WHERE custno = ?1");
    // SQLite carries out the cascade only on connections where foreign key enforcement is switched
    // on.
    remove.bind(1, custno);
    remove.run();
}

}  // namespace server
