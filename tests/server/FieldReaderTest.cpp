/*
 * Checks how FieldReader takes typed, bounded values out of JSON objects, and how utf8::length
 * counts code points and refuses broken sequences. A bad field does not throw: the reader notes
 * the failure and goes on, so a caller can read several fields and ask ok() once at the end. Since
 * a failure sticks, the table tests make a fresh reader for each case.
 */
#include "server/FieldReader.hpp"

#include <gtest/gtest.h>

#include "server/Utf8.hpp"

namespace server {
namespace {

using nlohmann::json;

TEST(FieldReaderTest, TextsAreCheckedForTypeLengthAndContent) {
    struct Case {
        const char* name;
        json value;
        bool ok;
    };
    const Case cases[] = {
        {"plain", "Rexy", true},
        {"four Hangul syllables count as four", "티라노사", true},
        {"at the limit", "abcd", true},
        {"one past the limit", "abcde", false},
        {"empty below the minimum", "", false},
        {"a number", 12, false},
        {"null", nullptr, false},
        {"a tab", "a\tb", false},
        {"DEL", "a\x7f", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"cut in the middle", "\xE3\x81", false},
    };
    for (const Case& c : cases) {
        json object = {{"nick", c.value}};
        FieldReader fields(object);
        // The limits of 1 and 4 count code points, not bytes: the four Hangul syllables take
        // twelve bytes and pass, while the five letters of "abcde" fail.
        const std::string text = fields.text("nick", 1, 4);
        EXPECT_EQ(fields.ok(), c.ok) << c.name;
        // A refused field reads as an empty text. The expected value is fetched only for good
        // cases, because get would throw on the number and the null.
        EXPECT_EQ(text, c.ok ? c.value.get<std::string>() : "") << c.name;
    }
}

TEST(FieldReaderTest, IntegersMustBeWholeNumbersInRange) {
    struct Case {
        const char* name;
        json value;
        bool ok;
    };
    const Case cases[] = {
        {"in range", 5, true},   {"the minimum", 0, true},   {"above", 11, false},
        {"negative", -1, false}, {"a fraction", 2.5, false}, {"a numeric text", "5", false},
        {"a flag", true, false},
    };
    for (const Case& c : cases) {
        json object = {{"n", c.value}};
        FieldReader fields(object);
        // Both bounds are inclusive. Nothing is converted to fit: 2.5 is not rounded, "5" is not
        // parsed and true does not count as 1.
        fields.integer("n", 0, 10);
        EXPECT_EQ(fields.ok(), c.ok) << c.name;
    }
}

TEST(FieldReaderTest, KeepsTheFirstFailureAcrossNestedObjects) {
    json object = {{"info", {{"gid", 3}}}, {"value", "not an object"}};
    FieldReader fields(object);
    FieldReader info = fields.object("info");
    info.text("gid", 1, 4);
    // The value here is not an object, yet the call still returns a reader that can be used, so
    // chained reads need no check in between.
    fields.object("value").text("adid", 0, 4);
    fields.text("missing", 0, 4);
    EXPECT_FALSE(fields.ok());
    // Three reads fail, and the first one wins. It came through the nested reader, so the failure
    // reaches the outer one, named by its own key without "info".
    EXPECT_EQ(fields.firstError(), "gid: not a text");
}

TEST(FieldReaderTest, FailuresNeverQuoteTheValue) {
    json object = {{"t_nick", "SecretNickname!"}};
    FieldReader fields(object);
    // The nickname has 15 characters against a limit of 12. The message gives the field and the
    // reason only.
    fields.text("t_nick", 1, 12);
    EXPECT_EQ(fields.firstError(), "t_nick: too long");
}

TEST(FieldReaderTest, OneOfTakesOnlyTheListedTexts) {
    json object = {{"a", "D0001"}, {"b", "D0009"}};
    FieldReader fields(object);
    EXPECT_EQ(fields.oneOf("a", {"D0001", "D0002"}), "D0001");
    EXPECT_TRUE(fields.ok());
    fields.oneOf("b", {"D0001", "D0002"});
    EXPECT_FALSE(fields.ok());
}

TEST(Utf8Test, CountsCodePoints) {
    EXPECT_EQ(utf8::length(""), 0u);
    EXPECT_EQ(utf8::length("abc"), 3u);
    EXPECT_EQ(utf8::length("日本"), 2u);
    EXPECT_EQ(utf8::length("\xF0\x9F\xA6\x96"), 1u);  // a four-byte dinosaur
    EXPECT_FALSE(utf8::length("\xF4\x90\x80\x80"));   // past U+10FFFF
    EXPECT_FALSE(utf8::length("\xFF"));
}

}  // namespace
}  // namespace server
