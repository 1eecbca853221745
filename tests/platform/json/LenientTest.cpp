/*
 * Pins down how loosely typed JSON values are turned into integers, numbers, texts, flags and
 * arrays. The readers that take a key look it up and then convert; a missing key, or a value that
 * is not an object, gives zero, empty text, an empty array or null instead of an exception. The
 * conversions are tested on single values and the lookups on small objects. A failed parse gives a
 * discarded value that intAt still accepts.
 */
#include <gtest/gtest.h>

#include "platform/json/Lenient.hpp"

using nlohmann::json;
namespace lenient = platform::lenient;

namespace {

struct IntCase {
    const char* name;
    json value;
    long long expected;
};

TEST(Lenient, IntegerConversionFollowsTheReplyRules) {
    // Text must be a number as a whole: blanks around it are fine, but '12abc' gives 0 and not 12.
    // Reals lose their fraction toward zero, then the result wraps to signed 32 bits: 4294967297
    // is 2^32 + 1 and gives 1, 2147483648 is 2^31 and gives -2147483648, and 4294967296.5 is cut
    // to 2^32 and gives 0.
    const IntCase cases[] = {
        {"integer", 42, 42},
        {"negative integer", -7, -7},
        {"real cut toward zero", 12.9, 12},
        {"negative real cut toward zero", -3.7, -3},
        {"numeric text", "17", 17},
        {"real text", "12.9", 12},
        {"negative real text", "-3.7", -3},
        {"text with blanks", "  8 ", 8},
        {"exponent text", "1e3", 1000},
        {"hex text", "0x1A", 26},
        {"empty text", "", 0},
        {"blank text", "   ", 0},
        {"non-numeric text", "abc", 0},
        {"number then letters", "12abc", 0},
        {"infinity text", "inf", 0},
        {"nan text", "nan", 0},
        {"null", nullptr, 0},
        {"true", true, 1},
        {"false", false, 0},
        {"array", json::array({1}), 0},
        {"object", json::object(), 0},
        {"wraps past 32 bits", 4294967297LL, 1},
        {"wraps to negative", 2147483648LL, -2147483648LL},
        {"real wraps too", 4294967296.5, 0},
        {"huge text", "1e400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(lenient::toInt(c.value), c.expected) << c.name;
}

TEST(Lenient, IntAtToleratesMissingKeysAndNonObjects) {
    json obj = {{"gold", "120"}, {"gem", 3.9}};
    EXPECT_EQ(lenient::intAt(obj, "gold"), 120);
    EXPECT_EQ(lenient::intAt(obj, "gem"), 3);
    EXPECT_EQ(lenient::intAt(obj, "missing"), 0);
    EXPECT_EQ(lenient::intAt(json::array({1, 2}), "gold"), 0);
    EXPECT_EQ(lenient::intAt(json("text"), "gold"), 0);
    EXPECT_EQ(lenient::intAt(json(), "gold"), 0);
}

TEST(Lenient, NumbersKeepTheirFraction) {
    json obj = {{"prob", "0.35"}, {"ver", 1.5}, {"bad", "x"}};
    EXPECT_DOUBLE_EQ(lenient::numberAt(obj, "prob"), 0.35);
    EXPECT_DOUBLE_EQ(lenient::numberAt(obj, "ver"), 1.5);
    EXPECT_DOUBLE_EQ(lenient::numberAt(obj, "bad"), 0.0);
    EXPECT_DOUBLE_EQ(lenient::numberAt(obj, "missing"), 0.0);
    // 3000000000 does not fit in a signed 32-bit integer, so this shows that toNumber does not
    // wrap as toInt does.
    EXPECT_DOUBLE_EQ(lenient::toNumber(json(3000000000LL)), 3000000000.0);
}

TEST(Lenient, TextsOfEveryKind) {
    // A whole real prints without a decimal point, null gives empty text, and an array comes out
    // as compact JSON.
    const std::pair<json, std::string> cases[] = {
        {"abc", "abc"}, {17, "17"},     {-4, "-4"},    {3.0, "3"},       {0.1, "0.1"},
        {2.5, "2.5"},   {true, "true"}, {nullptr, ""}, {"한글", "한글"}, {json::array({1, "a"}), "[1,\"a\"]"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(lenient::toText(value), expected) << value.dump();
    json obj = {{"nick", "dino"}};
    EXPECT_EQ(lenient::textAt(obj, "nick"), "dino");
    EXPECT_EQ(lenient::textAt(obj, "missing"), "");
}

TEST(Lenient, YesIsOneExactText) {
    // The value is turned to text and compared exactly, so the number 1 matches "1", while true
    // becomes "true" and does not.
    json obj = {{"a", "Y"}, {"b", "y"}, {"c", "Y "}, {"d", 1}, {"e", "1"}, {"f", true}};
    EXPECT_TRUE(lenient::isYes(obj, "a", "Y"));
    EXPECT_FALSE(lenient::isYes(obj, "b", "Y"));
    EXPECT_FALSE(lenient::isYes(obj, "c", "Y"));
    EXPECT_FALSE(lenient::isYes(obj, "missing", "Y"));
    EXPECT_TRUE(lenient::isYes(obj, "d", "1"));
    EXPECT_TRUE(lenient::isYes(obj, "e", "1"));
    EXPECT_FALSE(lenient::isYes(obj, "f", "1"));
    EXPECT_FALSE(lenient::isYes(json(), "a", "Y"));
}

TEST(Lenient, ValuesMatchAfterConversion) {
    struct Case {
        json a, b;
        bool same;
    };
    // Two texts are compared as texts, so "1" and "1.0" differ. Across types the numeric value
    // counts: 1 matches "1" and true, and false matches "0". Null matches null but neither "" nor
    // 0.
    const Case cases[] = {
        {1, "1", true},         {"17", 17, true},         {17, 17.0, true},
        {"TRUE", "TRUE", true}, {"1", "1.0", false},      {1, "x", false},
        {1, 2, false},          {nullptr, nullptr, true}, {nullptr, "", false},
        {0, nullptr, false},    {"E1001", "E1001", true}, {"E1001", "E6001", false},
        {true, 1, true},        {false, "0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lenient::sameValue(c.a, c.b), c.same) << c.a.dump() << " vs " << c.b.dump();
}

TEST(Lenient, AtAndArrayAtGiveSharedEmptiesForMissingValues) {
    json obj = {{"list", json::array({1, 2})}, {"notList", "x"}};
    EXPECT_EQ(lenient::arrayAt(obj, "list").size(), 2u);
    EXPECT_TRUE(lenient::arrayAt(obj, "notList").is_array());
    EXPECT_TRUE(lenient::arrayAt(obj, "notList").empty());
    EXPECT_TRUE(lenient::arrayAt(json(5), "list").empty());
    EXPECT_TRUE(lenient::at(obj, "missing").is_null());
    // Comparing addresses shows that both misses refer to one shared null, so the reference does
    // not point into the temporary json() passed in.
    EXPECT_EQ(&lenient::at(obj, "missing"), &lenient::at(json(), "other"));
}

TEST(Lenient, ParseNeverThrows) {
    EXPECT_TRUE(lenient::parse("{\"a\":").is_discarded());
    EXPECT_TRUE(lenient::parse("").is_discarded());
    EXPECT_EQ(lenient::intAt(lenient::parse("{\"a\":\"5\"}"), "a"), 5);
    EXPECT_EQ(lenient::intAt(lenient::parse("not json"), "a"), 0);
}

TEST(Lenient, OrderedJsonKeepsInsertionOrder) {
    // Plain json sorts its keys and would put buy_type first; ordered_json keeps the order of
    // assignment, which the expected text depends on.
    nlohmann::ordered_json obj;
    obj["flag"] = "buy_eqp";
    obj["custno"] = "123";
    obj["buy_type"] = 1;
    EXPECT_EQ(obj.dump(), R"({"flag":"buy_eqp","custno":"123","buy_type":1})");
}

}  // namespace
