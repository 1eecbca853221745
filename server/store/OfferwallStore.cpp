/*
 * Records offerwall credits under the provider's transaction id and hands out their crystal total
 * once, and separately logs watched videos. A credit starts uncollected; collect sums an account's
 * uncollected rows and then flags them. Neither step touches the account's balance, only the
 * credit rows.
 */
#include "server/store/OfferwallStore.hpp"

#include "server/Database.hpp"
#include "server/Statement.hpp"

namespace server {

namespace {

// The key spans provider and txid, so two providers may use the same transaction id without
// clashing. It also makes the database refuse a second row for the same pair. A new row starts
// with collected at 0 because credit leaves that column out.
constexpr const char* CREDITS = R"sql(
CREATE TABLE IF NOT EXISTS offerwall_credits (
    provider  TEXT    NOT NULL,
    txid      TEXT    NOT NULL,
    custno    INTEGER NOT NULL,
    jewel     INTEGER NOT NULL,
    created   INTEGER NOT NULL,
    collected INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (provider, txid)
);
)sql";

constexpr const char* VIDEO_LOG = R"sql(
CREATE TABLE IF NOT EXISTS video_log (
    id         INTEGER PRIMARY KEY,
    custno     INTEGER NOT NULL,
    video_type TEXT    NOT NULL,
    call_type  TEXT    NOT NULL,
    created    INTEGER NOT NULL
);
)sql";

}  // namespace

void OfferwallStore::createTables(Database& db) {
    db.execFixed(CREDITS);
    db.execFixed(VIDEO_LOG);
}

bool OfferwallStore::credit(std::string_view provider, std::string_view txid, std::int64_t custno,
                            std::int64_t jewel, std::int64_t now) {
    {
        // The account is not part of the lookup: a transaction id already credited to one account
        // is refused for another too.
        Statement seen = mDb.prepare("SELECT 1 FROM offerwall_credits WHERE provider = ?1 AND txid = ?2");
        seen.bind(1, provider).bind(2, txid);
        if (seen.step()) return false;
    }
    Statement insert = mDb.prepare(
        "INSERT INTO offerwall_credits (provider, txid, custno, jewel, created) VALUES (?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, provider).bind(2, txid).bind(3, custno).bind(4, jewel).bind(5, now);
    insert.run();
    return true;
}

std::int64_t OfferwallStore::collect(std::int64_t custno) {
    std::int64_t total = 0;
    {
        // SUM over no rows is NULL, which COALESCE turns into 0.
        Statement sum = mDb.prepare(
            "SELECT COALESCE(SUM(jewel), 0) FROM offerwall_credits WHERE custno = ?1 AND collected = 0");
        sum.bind(1, custno);
        if (sum.step()) total = sum.integer(0);
    }
    // The condition must stay the same as in the sum, and no credit may be written between the two
    // statements, or it would be flagged without being counted. Credits of 30 and 20 give 50 now
    // and 0 on the next call.
    Statement mark =
        mDb.prepare("UPDATE offerwall_credits SET collected = 1 WHERE custno = ?1 AND collected = 0");
    mark.bind(1, custno);
    mark.run();
    return total;
}

void OfferwallStore::logVideo(std::int64_t custno, std::string_view videoType, std::string_view callType,
                              std::int64_t now) {
    Statement insert =
        mDb.prepare("INSERT INTO video_log (custno, video_type, call_type, created) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, custno).bind(2, videoType).bind(3, callType).bind(4, now);
    insert.run();
}

std::int64_t OfferwallStore::videoLogCount(std::int64_t custno) {
    Statement count = mDb.prepare("SELECT COUNT(*) FROM video_log WHERE custno = ?1");
    count.bind(1, custno);
    return count.step() ? count.integer(0) : 0;
}

}  // namespace server
