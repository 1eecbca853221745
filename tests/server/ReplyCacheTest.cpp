/*
 * Checks a cache of finished replies, filed under the request text and valid only for one second
 * and one commit count. A caller asks find first and, on a miss, makes the reply and passes it to
 * keep, which may also fill in the reply's text. The cache limits its own size and keeps only a
 * sample of replies while kept ones go unused.
 */
#include "server/ReplyCache.hpp"

#include <gtest/gtest.h>

namespace server {
namespace {

// Makes a successful reply whose body differs only by the jewel value, so a test can tell which
// answer it got back.
Reply keptJewelReply(const char* jewel) {
    return Reply::ok("gameinfo", {{"jewel", jewel}});
}

TEST(ReplyCacheTest, AnAnswerIsHandedOutAgainOnlyForTheSameTextSecondAndState) {
    ReplyCache cache;
    Reply first = keptJewelReply("5");
    cache.keep("request", 100, 7, first);
    ASSERT_TRUE(first.text);
    EXPECT_EQ(*first.text, keptJewelReply("5").body()) << "the kept text is the reply's own";

    auto again = cache.find("request", 100, 7);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body(), keptJewelReply("5").body());
    EXPECT_EQ(again->flag, "gameinfo");
    EXPECT_TRUE(again->succeeded());
    EXPECT_EQ(cache.hits(), 1u);

    struct Case {
        const char* what;
        const char* request;
        std::int64_t second;
        std::uint64_t commits;
    };
    const Case misses[] = {
        {"another request", "request2", 100, 7},
        {"the next second", "request", 101, 7},
        {"after a commit", "request", 100, 8},
    };
    for (const Case& c : misses) EXPECT_FALSE(cache.find(c.request, c.second, c.commits)) << c.what;
    // The three misses leave the hit count as it was.
    EXPECT_EQ(cache.hits(), 1u);
}

TEST(ReplyCacheTest, RefusalsAreNotKeptAndANewerAnswerStays) {
    ReplyCache cache;
    Reply refused = Reply::error("gameinfo", "E1001");
    cache.keep("request", 100, 7, refused);
    EXPECT_FALSE(cache.find("request", 100, 7));

    Reply newer = keptJewelReply("9");
    cache.keep("request", 100, 8, newer);
    // A read that began before the last commit ends after it: its answer does not replace.
    Reply older = keptJewelReply("5");
    // Commit count 7 is behind the 8 already kept, so this call changes nothing.
    cache.keep("request", 100, 7, older);
    auto kept = cache.find("request", 100, 8);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body(), keptJewelReply("9").body());
}

TEST(ReplyCacheTest, AFullCacheStartsAfreshRatherThanGrowing) {
    ReplyCache cache(32);
    for (int i = 0; i < 1000; ++i) {
        Reply reply = keptJewelReply("1");
        cache.keep("request" + std::to_string(i), 100, 1, reply);
    }
    int found = 0;
    for (int i = 0; i < 1000; ++i)
        if (cache.find("request" + std::to_string(i), 100, 1)) ++found;
    EXPECT_GT(found, 0);
    // The limit is 32, but the test allows up to 48 and does not rely on an exact count.
    EXPECT_LE(found, 32 + 16);
}

TEST(ReplyCacheTest, WhileKeptAnswersAreNotAskedForAgainOnlyASampleIsKept) {
    ReplyCache cache;
    // Nothing calls find in this loop, so a whole window passes without one kept answer being
    // used, which switches sampling on.
    for (std::uint32_t i = 0; i < ReplyCache::WINDOW; ++i) {
        Reply reply = keptJewelReply("1");
        cache.keep("once" + std::to_string(i), 100, 1, reply);
        EXPECT_TRUE(reply.text) << "every answer is kept until a window shows they are not asked for";
    }
    EXPECT_TRUE(cache.sampling());
    int kept = 0;
    for (std::uint32_t i = 0; i < 4 * ReplyCache::SAMPLE; ++i) {
        Reply reply = keptJewelReply("1");
        cache.keep("unique" + std::to_string(i), 100, 1, reply);
        if (cache.find("unique" + std::to_string(i), 100, 1)) ++kept;
    }
    // Four full sampling periods hold exactly four kept answers, wherever in a period the loop
    // began.
    EXPECT_EQ(kept, 4) << "one in " << ReplyCache::SAMPLE;

    // Requests that repeat (each asked three times in its second) are noticed from the sample,
    // and every answer is kept again.
    for (int i = 0; i < 100000 && cache.sampling(); ++i) {
        const std::string request = "again" + std::to_string(i);
        for (int ask = 0; ask < 3; ++ask) {
            // If the first ask's answer was kept, the second and third are hits. If the sample
            // passed it over, each ask misses and offers its answer again.
            if (cache.find(request, 100, 1)) continue;
            Reply reply = keptJewelReply("1");
            cache.keep(request, 100, 1, reply);
        }
    }
    EXPECT_FALSE(cache.sampling());
    Reply reply = keptJewelReply("1");
    cache.keep("next", 100, 1, reply);
    EXPECT_TRUE(cache.find("next", 100, 1));
}

}  // namespace
}  // namespace server
