/*
 * Writes check-in and reward times to the account, sums the bonus of running check-in events, and
 * tracks which videos may pay for a partner unlock. Videos are never marked one by one: a
 * per-account mark holds the last log id used up, and only entries with a higher id count. Ask
 * unlockVideoWaiting before calling useUnlockVideos, because the latter moves the mark past the
 * waiting videos.
 */
#include "server/store/RewardStore.hpp"

#include "server/Database.hpp"

namespace server {

namespace {
/// The call type of a video watched to end a partner's rest.
constexpr std::string_view UNLOCK_CALL = "unlock";
}  // namespace

void RewardStore::setAttend(std::int64_t custno, std::int64_t count, std::int64_t day) {
    Statement update = mDb.prepare("UPDATE accounts SET attend_cnt = ?1, attend_day = ?2 WHERE custno = ?3");
    update.bind(1, count).bind(2, day).bind(3, custno);
    update.run();
}

void RewardStore::setVideoCashTime(std::int64_t custno, std::int64_t time) {
    Statement update = mDb.prepare("UPDATE accounts SET video_cash = ?1 WHERE custno = ?2");
    update.bind(1, time).bind(2, custno);
    update.run();
}

std::int64_t RewardStore::attendEventExtra(std::int64_t now) {
    // An event runs from sdate up to but not including edate, and overlapping events add up. With
    // 5 extra over 100 to 200 and 3 over 150 to 250, time 150 gives 8 and time 200 gives 3.
    Statement select =
        mDb.prepare("SELECT COALESCE(SUM(extra), 0) FROM attend_events WHERE sdate <= ?1 AND edate > ?1");
    select.bind(1, now);
    return select.step() ? select.integer(0) : 0;
}

void RewardStore::addAttendEvent(std::int64_t sdate, std::int64_t edate, std::int64_t extra) {
    Statement insert = mDb.prepare("INSERT INTO attend_events (sdate, edate, extra) VALUES (?1, ?2, ?3)");
    insert.bind(1, sdate).bind(2, edate).bind(3, extra);
    insert.run();
}

void RewardStore::clearRest(std::int64_t custno, std::string_view dcode) {
    Statement update = mDb.prepare("UPDATE dinobots SET sup_t = 0 WHERE custno = ?1 AND dcode = ?2");
    update.bind(1, custno).bind(2, dcode);
    update.run();
}

std::int64_t RewardStore::logVideo(std::int64_t custno, std::string_view videoType, std::string_view callType,
                                   std::int64_t now) {
    Statement insert =
        mDb.prepare("INSERT INTO video_log (custno, video_type, call_type, logged) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, custno).bind(2, videoType).bind(3, callType).bind(4, now);
    insert.run();
    return mDb.lastInsertId();
}

bool RewardStore::unlockVideoWaiting(std::int64_t custno) {
    // An account that never used an unlock has no mark and counts from 0. With the mark at 7, an
    // unlock video with id 9 is waiting; a video of another call type isn't.
    Statement select = mDb.prepare(
        "SELECT EXISTS (SELECT 1 FROM video_log WHERE custno = ?1 AND call_type = ?2 AND id > "
        "COALESCE((SELECT last_log FROM support_unlock WHERE custno = ?1), 0))");
    select.bind(1, custno).bind(2, UNLOCK_CALL);
    return select.step() && select.integer(0) != 0;
}

void RewardStore::useUnlockVideos(std::int64_t custno) {
    // The mark goes to the account's highest log id of any call type, so several waiting unlock
    // videos pay for one unlock together. An account without videos gets 0.
    Statement upsert = mDb.prepare(
        "INSERT INTO support_unlock (custno, last_log) "
        "VALUES (?1, COALESCE((SELECT MAX(id) FROM video_log WHERE custno = ?1), 0)) "
        "ON CONFLICT (custno) DO UPDATE SET last_log = excluded.last_log");
    upsert.bind(1, custno);
    upsert.run();
}

}  // namespace server
