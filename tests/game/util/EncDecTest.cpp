#include <gtest/gtest.h>

#include <random>
#include <string>

#include "game/GameTestEnv.hpp"
#include "util/EncDec.hpp"

namespace {

// With the test alphabet (digits, upper, lower) and the key "123456789abcdefghijklmnopqr"
// the shifts of the key positions are 1..9, then 36..53.
class EncDecTest : public GameTestEnv {};

struct CipherCase {
    std::string plain;
    std::string enciphered;
};

TEST_F(EncDecTest, EnciphersByTheKeyPositionOfEachCharacter) {
    const CipherCase cases[] = {
        {"", ""},
        {"0000", "1234"},
        {"z", "0"},      // 61 + 1 wraps to the first character
        {"a-a", "b-d"},  // the dash passes but still uses position 1
        {"  ", "  "},    // only characters outside the alphabet
        {"가a", "가c"},  // a Hangul syllable is one character unit
        {"\xF0\x9F\x98\x80"
         "a",
         "\xF0\x9F\x98\x80"
         "d"},                                                // a character outside 16 bits takes two
        {std::string(28, '0'), std::string(TEST_KEY) + "1"},  // the 28th character starts the key again
        {"Zz9", "a1C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncDec::encrypt0(c.plain), c.enciphered) << c.plain;
        EXPECT_EQ(EncDec::decrypt0(c.enciphered), c.plain) << c.enciphered;
    }
}

TEST_F(EncDecTest, DecipheringRestoresEveryText) {
    std::mt19937 random(20240612);
    const std::string pool = std::string(TEST_ALPHABET) + " -_.,!?";
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) text.push_back(pool[random() % pool.size()]);
        const std::string sealed = EncDec::encrypt0(text);
        EXPECT_EQ(sealed.size(), text.size());
        EXPECT_EQ(EncDec::decrypt0(sealed), text);
    }
}

TEST_F(EncDecTest, DecipheringAnyTextKeepsItsLength) {
    EXPECT_EQ(EncDec::decrypt0("not-made-by-encrypt0 !").size(),
              std::string("not-made-by-encrypt0 !").size());
}

TEST_F(EncDecTest, ABrokenCipherSettingIsNotReady) {
    EXPECT_TRUE(EncDec::ready());
    struct Broken {
        const char* alphabet;
        const char* key;
    };
    const Broken cases[] = {
        {"0123456789", TEST_KEY},                                                      // too short
        {"0023456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", TEST_KEY},  // a repeat
        {"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxy-", TEST_KEY},  // not alphanumeric
        {TEST_ALPHABET, ""},                                                           // no key
        {TEST_ALPHABET, "abc-def"},                                                    // key outside alphabet
    };
    for (const auto& c : cases) {
        platform::Settings::instance().set("cipher.alphabet", c.alphabet);
        platform::Settings::instance().set("cipher.key", c.key);
        EXPECT_FALSE(EncDec::ready()) << c.alphabet << " / " << c.key;
        EXPECT_EQ(EncDec::encrypt0("1234"), "1234");
    }
}

TEST_F(EncDecTest, TheAlphabetOrderIsASetting) {
    platform::Settings::instance().set("cipher.alphabet",
                                       "zyxwvutsrqponmlkjihgfedcbaZYXWVUTSRQPONMLKJIHGFEDCBA9876543210");
    platform::Settings::instance().set("cipher.key", "y");  // index 1 in this order
    EXPECT_EQ(EncDec::encrypt0("zz0"), "yyz");
    EXPECT_EQ(EncDec::decrypt0("yyz"), "zz0");
}

}  // namespace
