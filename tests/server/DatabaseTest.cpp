/*
 * Runs the database wrapper against real SQLite, in memory where one connection is enough and in a
 * temporary file where work must outlive a connection or be seen by a second one. Accounts are
 * made through NewAccount and read back through the stores or bare counts, so transactions, schema
 * and stores are checked together. The clock is fixed at 1000, so no result depends on the real
 * time. The file tests remove leftovers first, close each connection by ending its block, and
 * delete the file with its -wal and -shm companions last.
 */
#include "server/Database.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "server/DatabaseError.hpp"
#include "server/NewAccount.hpp"
#include "server/ServerClock.hpp"
#include "server/store/AccountStore.hpp"
#include "server/store/RecordStore.hpp"

namespace server {
namespace {

std::int64_t countAccounts(Database& db) {
    // COUNT(*) gives exactly one row even for an empty table, so the result of the step needs no
    // check, but the step must come before the column is read.
    Statement count = db.prepare("SELECT COUNT(*) FROM accounts");
    count.step();
    return count.integer(0);
}

TEST(DatabaseTest, ATransactionKeepsItsWorkOnlyWhenItSucceeds) {
    Database db(":memory:");
    ServerClock clock([] { return std::int64_t{1000}; });
    db.transaction([&] {
        NewAccount::create(db, clock, "ad", "", "Kept");
        return true;
    });
    // Returning false drops the work quietly: the caller gets no exception, only the missing
    // account.
    db.transaction([&] {
        NewAccount::create(db, clock, "ad", "", "Refused");
        return false;
    });
    // The return type is spelled out because the body only throws, and the lambda would otherwise
    // be deduced to return void.
    EXPECT_THROW(db.transaction([&]() -> bool {
        NewAccount::create(db, clock, "ad", "", "Failed");
        throw DatabaseError("disk full");
    }),
                 DatabaseError);
    EXPECT_EQ(countAccounts(db), 1);
    Statement dinobots = db.prepare("SELECT COUNT(*) FROM dinobots");
    dinobots.step();
    // One account brings eight dinobots. The count stays at 8 rather than 24, so the rows written
    // beside the two dropped accounts are gone too.
    EXPECT_EQ(dinobots.integer(0), 8);
}

TEST(DatabaseTest, BoundTextsAreNeverReadAsSql) {
    Database db(":memory:");
    ServerClock clock([] { return std::int64_t{1000}; });
    // Pasted into a statement, the quote and parenthesis would end the literal and the rest would
    // run as a DELETE. Bound as a value it is only an odd nickname.
    const std::string nasty = "x'); DELETE FROM accounts; --";
    const auto first = NewAccount::create(db, clock, nasty, "", nasty);
    NewAccount::create(db, clock, "ad", "", "Other");
    AccountStore accounts(db);
    EXPECT_EQ(accounts.load(first)->nick, nasty);
    EXPECT_EQ(accounts.findByAdid(nasty)->custno, first);
    EXPECT_EQ(countAccounts(db), 2);
}

TEST(DatabaseTest, AFileKeepsItsAccountsAcrossRuns) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path file = fs::temp_directory_path() / ("dino-db-" + std::to_string(::getpid()) + ".sqlite3");
    fs::remove(file);
    ServerClock clock([] { return std::int64_t{1000}; });
    std::int64_t custno = 0;
    {
        Database db(file.string());
        custno = NewAccount::create(db, clock, "ad", "", "Rexy");
    }
    {
        Database db(file.string());
        EXPECT_TRUE(AccountStore(db).exists(custno));
        EXPECT_EQ(AccountStore(db).findByAdid("ad")->nick, "Rexy");
        // A second account gets a number of its own, and both are kept.
        const std::int64_t second = NewAccount::create(db, clock, "ad2", "", "Tops");
        EXPECT_NE(second, custno);
        EXPECT_TRUE(AccountStore(db).exists(second));
        EXPECT_TRUE(AccountStore(db).exists(custno));
        // A schema number above the one this code writes, which is 2 in the next test, must make
        // the next open throw.
        db.execFixed("PRAGMA user_version = 99");
    }
    EXPECT_THROW(Database{file.string()}, DatabaseError);
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

TEST(DatabaseTest, AFileOfTheFirstVersionGetsRecordsFromWhatItHolds) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("dino-db-v1-" + std::to_string(::getpid()) + ".sqlite3");
    fs::remove(file);
    ServerClock clock([] { return std::int64_t{1000}; });
    std::int64_t custno = 0;
    {
        // A file as the first version left it: no records, an arena history in the tier list.
        Database db(file.string());
        custno = NewAccount::create(db, clock, "ad", "", "Rexy");
        // The file is made with today's schema and then taken back: the records table goes, D0002
        // gets a tier and wins to carry over, and the version number drops to 1, so that the next
        // open upgrades it.
        db.execFixed("DROP TABLE dinobot_records");
        db.execFixed("UPDATE dinobots SET tier = 3, win = 40 WHERE dcode = 'D0002'");
        db.execFixed("PRAGMA user_version = 1");
    }
    {
        Database db(file.string());
        Statement version = db.prepare("PRAGMA user_version");
        ASSERT_TRUE(version.step());
        EXPECT_EQ(version.integer(0), 2);
        const DinobotRecord upgraded = RecordStore(db).load(custno, "D0002");
        EXPECT_EQ(upgraded.bestTier, 3);
        EXPECT_EQ(upgraded.wins, 40);
        // The set-up gives D0002 a tier and wins but no streak, so this starts at 0, just as the
        // wins of the untouched D0001 do.
        EXPECT_EQ(upgraded.bestStreak, 0);
        EXPECT_EQ(RecordStore(db).load(custno, "D0001").wins, 0);
        // Only ever raised: a lower tier later leaves the best one.
        RecordStore(db).tierReached(custno, "D0002", 1);
        EXPECT_EQ(RecordStore(db).load(custno, "D0002").bestTier, 3);
    }
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

TEST(DatabaseTest, AReadingConnectionSeesCommittedWorkAndStoresNothing) {
    namespace fs = std::filesystem;
    const fs::path file =
        fs::temp_directory_path() / ("dino-db-read-" + std::to_string(::getpid()) + ".sqlite3");
    fs::remove(file);
    ServerClock clock([] { return std::int64_t{1000}; });
    {
        Database writer(file.string());
        // The reader opens second because the file was removed above and the writer has to create
        // it.
        Database reader(file.string(), Database::Access::READ);
        std::int64_t custno = 0;
        // The reader is not held up by the writer's open transaction, and does not see it.
        writer.transaction([&] {
            custno = NewAccount::create(writer, clock, "ad", "", "Rexy");
            // Both transactions run on one thread, so a reader that waited for the writer would
            // wait for a commit that can only follow its own return.
            reader.transaction([&] {
                EXPECT_FALSE(AccountStore(reader).exists(custno));
                return true;
            });
            return true;
        });
        EXPECT_TRUE(AccountStore(reader).exists(custno));
        EXPECT_THROW(reader.execFixed("DELETE FROM accounts"), DatabaseError);
        EXPECT_EQ(countAccounts(writer), 1);
    }
    // An in-memory database belongs to its connection, so a second connection would not see the
    // first one's data.
    EXPECT_FALSE(Database::shareable(":memory:"));
    EXPECT_TRUE(Database::shareable(file.string()));
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

}  // namespace
}  // namespace server
