/*
 * Pins down how a server reply body becomes a readable envelope: an `info` object with a text
 * `errcode` and an optional text `flag`, beside a `result` object. Good bodies are read back part
 * by part, bad ones must be refused with a stated reason, and success must hang on one exact code.
 * The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/ServerReply.hpp"

namespace {

TEST(ServerReply, ReadsTheEnvelope) {
    auto reply =
        ServerReply::parse(R"({"info":{"errcode":"E1001","flag":"gameinfo"},"result":{"jewel":"5"}})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->errcode(), "E1001");
    EXPECT_TRUE(reply->is("E1001"));
    EXPECT_FALSE(reply->succeeded());
    EXPECT_EQ(reply->flag(), "gameinfo");
    EXPECT_EQ(reply->result()["jewel"], "5");
    auto ok = ServerReply::parse(R"({"info":{"errcode":"TRUE"},"result":{}})");
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->succeeded());
    EXPECT_EQ(ok->flag(), "") << "an echo left out reads empty";
}

TEST(ServerReply, RefusesWhatIsNoEnvelope) {
    struct Case {
        const char* body;
        const char* why;
    };
    // The cases run from the outside in: text that does not parse, a wrong top-level type, then
    // `info`, `result` and the fields of `info`. The third body is only one closing brace short.
    const Case cases[] = {
        {"", "not JSON"},
        {"<html>502 Bad Gateway</html>", "not JSON"},
        {R"({"info":{"errcode":"TRUE"},"result":{})", "not JSON"},
        {"[1,2]", "not an object"},
        {"\"TRUE\"", "not an object"},
        {R"({"result":{}})", "no info object"},
        {R"({"info":"TRUE","result":{}})", "no info object"},
        {R"({"info":{"errcode":"TRUE"}})", "no result object"},
        {R"({"info":{"errcode":"TRUE"},"result":[]})", "no result object"},
        {R"({"info":{"errcode":"TRUE"},"result":null})", "no result object"},
        {R"({"info":{},"result":{}})", "errcode is not a text"},
        {R"({"info":{"errcode":1},"result":{}})", "errcode is not a text"},
        {R"({"info":{"errcode":true},"result":{}})", "errcode is not a text"},
        {R"({"info":{"errcode":"TRUE","flag":["gameinfo"]},"result":{}})", "flag is not a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string why;
        EXPECT_FALSE(ServerReply::parse(c.body, &why));
        EXPECT_EQ(why, c.why);
    }
}

// An envelope with another code, even an empty one, still parses; it just does not count as
// success. "TRUE " shows that the code is not trimmed.
TEST(ServerReply, OnlyTheExactTextTrueIsSuccess) {
    for (const char* code : {"true", "True", "TRUE ", "E0000", "OK", ""}) {
        SCOPED_TRACE(code);
        auto reply = ServerReply::parse(std::string(R"({"info":{"errcode":")") + code + R"("},"result":{}})");
        ASSERT_TRUE(reply);
        EXPECT_FALSE(reply->succeeded());
    }
}

}  // namespace
