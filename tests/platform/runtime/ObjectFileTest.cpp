/*
 * Checks the AMF3 form in which ObjectFile stores a record: exact bytes, round trips, damaged
 * input and replacement on disk. encode() and decode() work on bytes in memory, while write(),
 * read() and remove() work on files, for which a TempFolder supplies the storage directory.
 * Whatever cannot be read in full comes back as no value rather than as a partial record. The
 * accessors intOf, numberOf, boolOf and textOf return no value when a key is missing or its value
 * does not fit the asked type.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/runtime/AppStorage.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "platform/runtime/TempFolder.hpp"

using platform::ObjectFile;
using platform::ObjectRecord;
using platform::ObjectValue;

namespace {

// Lets the tests write bytes as plain hex integers, zeros included, which a string literal would
// make awkward.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(ObjectFile, EncodesTheOptionRecordAsTheRuntimeDoes) {
    // Lengths are stored as length * 2 + 1, the low bit marking inline text: "sound" gives 5 * 2 +
    // 1 = 0x0B. The 0x04 marks an integer, and the closing 0x01 is an empty key that ends the
    // record.
    ObjectRecord option = {{"sound", std::int64_t{1}}, {"music", std::int64_t{0}}};
    EXPECT_EQ(ObjectFile::encode(option), bytesOf({0x0A, 0x0B, 0x01, 0x0B, 's', 'o', 'u', 'n',  'd',  0x04,
                                                   0x01, 0x0B, 'm',  'u',  's', 'i', 'c', 0x04, 0x00, 0x01}));
}

TEST(ObjectFile, RoundTripKeepsEveryKindOfValueAndTheKeyOrder) {
    test::TempFolder folder;
    ObjectRecord record = {
        {"eqp_head0", std::int64_t{-1}},
        {"eqp_body0", std::int64_t{268435455}},  // the largest AMF3 integer
        {"eqp_leg0", std::int64_t{-268435456}},  // the smallest
        {"ti", std::int64_t{1718000000}},        // past the AMF3 range: stored as a real
        {"big", std::int64_t{-9007199254740991}},
        {"rate", 0.35},
        {"neg", -2.5},
        {"on", true},
        {"off", false},
        {"custno", std::string("다이노봇 Korvash")},
        {"empty", std::string()},
        {"again", std::string("다이노봇 Korvash")},  // a repeat is written as a reference
        {"none", std::monostate{}},
    };
    auto file = platform::AppStorage::file("com.kuv.duzi.test");
    ASSERT_TRUE(ObjectFile::write(file, record));
    auto back = ObjectFile::read(file);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), record.size());
    // A record is an ordered list of pairs, so keys are compared by position, not looked up.
    for (std::size_t i = 0; i < record.size(); ++i) EXPECT_EQ((*back)[i].first, record[i].first);

    EXPECT_EQ(platform::intOf(*back, "eqp_head0"), -1);
    EXPECT_EQ(platform::intOf(*back, "eqp_body0"), 268435455);
    EXPECT_EQ(platform::intOf(*back, "eqp_leg0"), -268435456);
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(*platform::valueOf(*back, "eqp_head0")));
    // The stored kind changes here from integer to real, so callers should use intOf(), which
    // accepts a real that is a whole number.
    EXPECT_TRUE(std::holds_alternative<double>(*platform::valueOf(*back, "ti")));
    EXPECT_EQ(platform::intOf(*back, "ti"), 1718000000);
    // This is -(2^53 - 1), which a double still holds exactly, so the detour through a real loses
    // nothing.
    EXPECT_EQ(platform::intOf(*back, "big"), -9007199254740991);
    EXPECT_EQ(platform::numberOf(*back, "rate"), 0.35);
    EXPECT_EQ(platform::numberOf(*back, "neg"), -2.5);
    // A fraction is not rounded: -2.5 has no integer reading.
    EXPECT_EQ(platform::intOf(*back, "neg"), std::nullopt);
    // The other way is open: an integer can be read as a number.
    EXPECT_EQ(platform::numberOf(*back, "eqp_head0"), -1.0);
    EXPECT_EQ(platform::boolOf(*back, "on"), true);
    EXPECT_EQ(platform::boolOf(*back, "off"), false);
    EXPECT_EQ(platform::textOf(*back, "custno"), "다이노봇 Korvash");
    EXPECT_EQ(platform::textOf(*back, "again"), "다이노봇 Korvash");
    EXPECT_EQ(platform::textOf(*back, "empty"), "");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*platform::valueOf(*back, "none")));
    EXPECT_EQ(platform::textOf(*back, "missing"), std::nullopt);
    EXPECT_EQ(platform::textOf(*back, "on"), std::nullopt);
}

TEST(ObjectFile, EveryTruncationReadsAsNoFile) {
    // The record mixes a string, an eight-byte real and an integer that takes three bytes, so cuts
    // also fall inside values, not just between them.
    ObjectRecord record = {
        {"custno", std::string("A1b2C3")}, {"ti", 1718000000.0}, {"n", std::int64_t{300000}}};
    std::string bytes = ObjectFile::encode(record);
    ASSERT_TRUE(ObjectFile::decode(bytes).has_value());
    // The longest prefix lacks just the final end marker, and even that must fail.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(ObjectFile::decode(std::string_view(bytes).substr(0, n)).has_value()) << n << " bytes";
}

TEST(ObjectFile, MalformedFilesReadAsNoFile) {
    test::TempFolder folder;
    // Each case breaks one rule. In the string reference, 0x02 has its low bit clear and so points
    // to entry 1 of a table that is still empty; the length 0x7F stands for 63 bytes where one
    // follows. The nested array is well formed but is a kind of value the reader does not take.
    const std::pair<const char*, std::string> cases[] = {
        {"empty file", ""},
        {"not an object", bytesOf({0x06, 0x03, 'a'})},
        {"object by reference", bytesOf({0x0A, 0x00})},
        {"string reference past the table", bytesOf({0x0A, 0x0B, 0x01, 0x02, 0x04, 0x01, 0x01})},
        {"length past the end", bytesOf({0x0A, 0x0B, 0x01, 0x7F, 'a'})},
        {"nested array", bytesOf({0x0A, 0x0B, 0x01, 0x03, 'a', 0x09, 0x01, 0x01, 0x01})},
        {"garbage", "this is not AMF"},
    };
    for (const auto& [name, bytes] : cases) {
        auto file = folder.path() / "bad";
        {
            // The inner block closes the stream before the read, so the bytes have reached the
            // file; trunc removes the previous case.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        EXPECT_FALSE(ObjectFile::read(file).has_value()) << name;
    }
    EXPECT_FALSE(ObjectFile::read(folder.path() / "missing").has_value());
    EXPECT_FALSE(ObjectFile::read(folder.path()).has_value()) << "a folder";
}

// The byte 0x1B is 0x0B with a sealed-member count of 1 in the bits above the low four. The sealed
// name comes before its value, and both parts end up in one flat record, without the class name
// "T".
TEST(ObjectFile, ReadsSealedMembersOfATypedObject) {
    // One sealed member "a" = 5, then the dynamic part with "b" = true.
    std::string bytes = bytesOf({0x0A, 0x1B, 0x03, 'T', 0x03, 'a', 0x04, 0x05, 0x03, 'b', 0x03, 0x01});
    auto record = ObjectFile::decode(bytes);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(platform::intOf(*record, "a"), 5);
    EXPECT_EQ(platform::boolOf(*record, "b"), true);
}

TEST(ObjectFile, ASaveReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    test::TempFolder folder;
    auto file = platform::AppStorage::file("com.kuv.duzi.eqp");
    ASSERT_TRUE(ObjectFile::write(file, {{"eqp_head0", std::int64_t{5}}, {"eqp_body0", std::int64_t{6}}}));
    // The second record lacks eqp_body0, so a size of 1 shows that a save does not merge with what
    // was there.
    ASSERT_TRUE(ObjectFile::write(file, {{"eqp_head0", std::int64_t{7}}}));
    auto back = ObjectFile::read(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->size(), 1u);
    EXPECT_EQ(platform::intOf(*back, "eqp_head0"), 7);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(ObjectFile, RemoveOfAMissingFileIsFine) {
    test::TempFolder folder;
    auto file = platform::AppStorage::file("com.kuv.duzi.battle");
    // Success means that the file is absent afterwards, not that something was deleted.
    EXPECT_TRUE(ObjectFile::remove(file));
    ASSERT_TRUE(ObjectFile::write(file, {}));
    // An empty record is still a file with an object in it, and differs from a missing file, which
    // reads as no value.
    EXPECT_TRUE(ObjectFile::read(file).has_value());
    EXPECT_TRUE(ObjectFile::remove(file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
