/*
 * Checks how a family name leads to a font file and an opened font, and that measured text grows
 * with its length and size. The registry is shared by the whole process, so the fixture resets it
 * before and after each test. Two tests skip themselves when the machine lacks the font they need.
 */
#include <gtest/gtest.h>

#include "platform/text/FontRegistry.hpp"
#include "platform/text/TextLayout.hpp"

using platform::FontRegistry;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class FontRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { FontRegistry::reset(); }
    void TearDown() override { FontRegistry::reset(); }
};

}  // namespace

TEST_F(FontRegistryTest, RegisteredFamiliesUseTheirFile) {
    if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "no DejaVu font on this machine";
    FontRegistry::registerFont("godo", kDejaVu);
    EXPECT_EQ(FontRegistry::fileFor("godo"), kDejaVu);
    EXPECT_NE(FontRegistry::open("godo", 20, false), nullptr);
    // Opened once per family, size and weight.
    EXPECT_EQ(FontRegistry::open("godo", 20, false), FontRegistry::open("godo", 20, false));
    // Weight is part of the cache key, so bold and regular must not share an opened font.
    EXPECT_NE(FontRegistry::open("godo", 20, true), FontRegistry::open("godo", 20, false));
}

TEST_F(FontRegistryTest, UnknownOrMissingFamiliesFallBackSoTextAlwaysShows) {
    FontRegistry::registerFont("godo", "/no/such/font.ttf");
    // The registered file does not exist, so this is the fallback and not the path given above.
    std::filesystem::path fallback = FontRegistry::fileFor("godo");
    EXPECT_EQ(FontRegistry::fileFor("Verdana"), fallback);
    if (fallback.empty()) GTEST_SKIP() << "no system font on this machine";
    EXPECT_TRUE(std::filesystem::exists(fallback));
    EXPECT_NE(FontRegistry::open("godo", 12, false), nullptr);
    if (std::filesystem::exists(kDejaVu)) {
        // A default font set by hand takes the place of the fallback found before.
        FontRegistry::setDefaultFont(kDejaVu);
        EXPECT_EQ(FontRegistry::fileFor("Verdana"), kDejaVu);
    }
}

TEST_F(FontRegistryTest, ResetForgetsRegistrations) {
    FontRegistry::registerFont("godo", kDejaVu);
    FontRegistry::reset();
    // Neither name is registered now, so both must resolve alike, whatever that file is.
    EXPECT_EQ(FontRegistry::fileFor("godo"), FontRegistry::fileFor("anything"));
}

TEST_F(FontRegistryTest, WiderTextMeasuresWider) {
    double one = platform::measureText("", 16, false, "M");
    double four = platform::measureText("", 16, false, "MMMM");
    EXPECT_GT(one, 0);
    // Allows one letter's width either way, room for rounding and spacing between letters.
    EXPECT_NEAR(four, 4 * one, one);
    EXPECT_GT(platform::measureText("", 32, false, "M"), one);
    EXPECT_DOUBLE_EQ(platform::measureText("", 16, false, ""), 0);
    EXPECT_GT(platform::lineHeightOf("", 16), 16);
}
