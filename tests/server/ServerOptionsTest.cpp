/*
 * Checks how a list of command-line words becomes a server configuration, and how a dotted version
 * text becomes a number. A successful parse gives an options object; a refused one gives nothing
 * and leaves its reason in the error string the caller passes in. Two tests reach outside the
 * parser: one reads a file that it writes in the test's temporary folder, the other sets
 * XDG_DATA_HOME and HOME for the whole process, so it must not share that process with a thread
 * reading the environment.
 */
#include "server/ServerOptions.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "server/VersionNumber.hpp"

namespace server {
namespace {

TEST(ServerOptionsTest, ReadsEveryOption) {
    std::string error;
    auto options = ServerOptions::parse({"--port", "0", "--db", "/tmp/x.sqlite3", "--seed", "99", "--files",
                                         "pics", "--current-version", "1.2.3", "--quiet"},
                                        error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->config.port, 0);
    EXPECT_EQ(options->config.dbPath, "/tmp/x.sqlite3");
    EXPECT_EQ(options->config.seed, 99u);
    EXPECT_EQ(options->config.filesDir, "pics");
    EXPECT_EQ(options->config.currentVersion, "1.2.3");
    EXPECT_TRUE(options->quiet);
    EXPECT_EQ(options->config.host, "127.0.0.1");
}

TEST(ServerOptionsTest, RefusesBadValues) {
    // One fault per row: an option without its value, a port above 65535 or not numeric, a
    // negative seed, a version of two parts, and an option nobody knows.
    const std::vector<std::vector<std::string>> cases = {
        {"--port"},       {"--port", "70000"},          {"--port", "x"},
        {"--seed", "-1"}, {"--current-version", "1.0"}, {"--bogus"},
    };
    for (const auto& args : cases) {
        std::string error;
        EXPECT_FALSE(ServerOptions::parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(ServerOptionsTest, TheOfferwallSecretComesFromAFile) {
    const std::string path = ::testing::TempDir() + "offerwall-secret-test";
    {
        // The inner block ends the stream's life, which flushes and closes the file before the
        // parser opens it.
        std::ofstream file(path);
        // The newline an editor would leave at the end must not become part of the secret; the
        // value expected below lacks it.
        file << "s3cret-value\n";
    }
    std::string error;
    auto options = ServerOptions::parse({"--offerwall-secret-file", path}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->config.offerwallSecret, "s3cret-value");
    EXPECT_TRUE(ServerOptions::parse({}, error)->config.offerwallSecret.empty()) << "none by default";
    { std::ofstream empty(path); }
    // Opening the stream for writing has just emptied the file, so the loop covers an empty file
    // and one that does not exist. Both are refused.
    for (const std::string& file : {path, path + "-missing"}) {
        EXPECT_FALSE(ServerOptions::parse({"--offerwall-secret-file", file}, error)) << file;
        EXPECT_EQ(error.find("s3cret"), std::string::npos);
    }
    std::remove(path.c_str());
}

TEST(VersionNumberTest, CountsLikeTheClient) {
    // Each part weighs a thousand times the next one: 1.2.3 is 1 * 1000000 + 2 * 1000 + 3 =
    // 1002003.
    EXPECT_EQ(VersionNumber::parse("1.0.0"), 1000000);
    EXPECT_EQ(VersionNumber::parse("1.2.3"), 1002003);
    EXPECT_EQ(VersionNumber::parse("0.0.999"), 999);
    // A part of 1000 would run into its neighbour: 1.0.1000 would count 1001000, the same as
    // 1.1.0.
    for (const char* bad : {"", "1", "1.0", "1.0.0.0", "1..0", "1.0.1000", "a.b.c", "1.0.-1"})
        EXPECT_FALSE(VersionNumber::parse(bad)) << bad;
}

}  // namespace
}  // namespace server

namespace server {
namespace {

// The database without --db is in the user's data folder, never in the working folder.
TEST(ServerOptionsDefaultDb, IsInTheDataFolderAndNeverRelative) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because a later setenv or unsetenv may invalidate what getenv
    // returned. The old pointers are afterwards only compared with null, to tell unset from empty.
    const std::string keptData = oldData ? oldData : "";
    const std::string keptHome = oldHome ? oldHome : "";
    // The rows give the order of choice: an absolute XDG_DATA_HOME, then .local/share under an
    // absolute HOME, then a refusal. A relative path counts as not set.
    struct Case {
        const char* data;  // nullptr: unset
        const char* home;
        const char* db;  // nullptr: refused
    } cases[] = {
        {"/xdg/data", "/home/rex", "/xdg/data/dinobots-server/dinoserver.sqlite3"},
        {nullptr, "/home/rex", "/home/rex/.local/share/dinobots-server/dinoserver.sqlite3"},
        {"relative/data", "/home/rex", "/home/rex/.local/share/dinobots-server/dinoserver.sqlite3"},
        {nullptr, nullptr, nullptr},
        {"", "relative", nullptr},
    };
    for (const Case& c : cases) {
        c.data ? ::setenv("XDG_DATA_HOME", c.data, 1) : ::unsetenv("XDG_DATA_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        std::string error;
        auto options = ServerOptions::parse({"--quiet"}, error);
        if (c.db) {
            ASSERT_TRUE(options) << error;
            EXPECT_EQ(options->config.dbPath, c.db);
            EXPECT_TRUE(options->defaultDb);
        } else {
            EXPECT_FALSE(options);
            EXPECT_EQ(error, "no data folder ($XDG_DATA_HOME and $HOME are unset): give --db PATH");
        }
    }
    oldData ? ::setenv("XDG_DATA_HOME", keptData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    oldHome ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
    std::string error;
    auto given = ServerOptions::parse({"--db", "/tmp/x.sqlite3"}, error);
    ASSERT_TRUE(given);
    EXPECT_FALSE(given->defaultDb);
    EXPECT_EQ(ServerConfig{}.dbPath, ":memory:") << "a config nobody filled in writes no file";
}

}  // namespace
}  // namespace server
