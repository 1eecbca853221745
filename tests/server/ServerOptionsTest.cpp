#include "server/ServerOptions.hpp"

#include <gtest/gtest.h>

#include <cstdio>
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
        std::ofstream file(path);
        file << "s3cret-value\n";
    }
    std::string error;
    auto options = ServerOptions::parse({"--offerwall-secret-file", path}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->config.offerwallSecret, "s3cret-value");
    EXPECT_TRUE(ServerOptions::parse({}, error)->config.offerwallSecret.empty()) << "none by default";
    { std::ofstream empty(path); }
    for (const std::string& file : {path, path + "-missing"}) {
        EXPECT_FALSE(ServerOptions::parse({"--offerwall-secret-file", file}, error)) << file;
        EXPECT_EQ(error.find("s3cret"), std::string::npos);
    }
    std::remove(path.c_str());
}

TEST(VersionNumberTest, CountsLikeTheClient) {
    EXPECT_EQ(VersionNumber::parse("1.0.0"), 1000000);
    EXPECT_EQ(VersionNumber::parse("1.2.3"), 1002003);
    EXPECT_EQ(VersionNumber::parse("0.0.999"), 999);
    for (const char* bad : {"", "1", "1.0", "1.0.0.0", "1..0", "1.0.1000", "a.b.c", "1.0.-1"})
        EXPECT_FALSE(VersionNumber::parse(bad)) << bad;
}

}  // namespace
}  // namespace server
