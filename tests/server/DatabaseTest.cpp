#include "server/Database.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "server/DatabaseError.hpp"
#include "server/NewAccount.hpp"
#include "server/ServerClock.hpp"
#include "server/store/AccountStore.hpp"

namespace server {
namespace {

std::int64_t countAccounts(Database& db) {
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
    db.transaction([&] {
        NewAccount::create(db, clock, "ad", "", "Refused");
        return false;
    });
    EXPECT_THROW(db.transaction([&]() -> bool {
        NewAccount::create(db, clock, "ad", "", "Failed");
        throw DatabaseError("disk full");
    }),
                 DatabaseError);
    EXPECT_EQ(countAccounts(db), 1);
    Statement dinobots = db.prepare("SELECT COUNT(*) FROM dinobots");
    dinobots.step();
    EXPECT_EQ(dinobots.integer(0), 8);
}

TEST(DatabaseTest, BoundTextsAreNeverReadAsSql) {
    Database db(":memory:");
    ServerClock clock([] { return std::int64_t{1000}; });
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
        db.execFixed("PRAGMA user_version = 99");
    }
    EXPECT_THROW(Database{file.string()}, DatabaseError);
    fs::remove(file);
    fs::remove(file.string() + "-wal");
    fs::remove(file.string() + "-shm");
}

}  // namespace
}  // namespace server
