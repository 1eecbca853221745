/*
 * Checks that JSON text is refused once its brackets nest deeper than MAX_DEPTH, and that
 * malformed text is refused too. Refusal shows as a discarded value rather than an exception, and
 * the lenient parser must give the same verdict on each depth case.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/BoundedJson.hpp"
#include "platform/json/Lenient.hpp"

namespace {

std::string nested(std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
}

TEST(BoundedJson, RefusesADocumentNestedDeeperThanTheLimitBeforeBuildingIt) {
    using platform::boundedjson::MAX_DEPTH;
    struct Case {
        std::string text;
        bool kept;
    };
    // The limit itself is allowed and one more is not. An enclosing object counts as a level, so
    // it leaves room for MAX_DEPTH - 1 arrays inside.
    const Case cases[] = {
        {nested(MAX_DEPTH, '[', ']'), true},
        {nested(MAX_DEPTH + 1, '[', ']'), false},
        {"{\"a\":" + nested(MAX_DEPTH - 1, '[', ']') + "}", true},
        {"{\"a\":" + nested(MAX_DEPTH, '[', ']') + "}", false},
        {nested(200000, '[', ']'), false},
        // Brackets inside texts are no nesting, escaped quotes included.
        {"[\"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"]", true},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 characters because one case is 400000 characters long.
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_EQ(!platform::boundedjson::parseBounded(c.text).is_discarded(), c.kept);
        EXPECT_EQ(!platform::lenient::parse(c.text).is_discarded(), c.kept) << "the lenient readers' parse";
    }
}

TEST(BoundedJson, MalformedTextIsStillRefused) {
    EXPECT_TRUE(platform::boundedjson::parseBounded("{\"a\":").is_discarded());
    EXPECT_TRUE(platform::boundedjson::parseBounded("]]]").is_discarded());
    EXPECT_TRUE(platform::boundedjson::parseBounded("").is_discarded());
}

}  // namespace
