/*
 * Checks the list of tips for each language and the random pick from it. initTipMsg fills the list
 * in the language set at that moment, so Lang::set has to come first, and getTipMsg then draws one
 * entry through the cosmetic random stream. The fixture resets the random streams around each
 * test, since they are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/gameManager/RosterTestEnv.hpp"
#include "platform/random/Random.hpp"

namespace {

class ArenaMgrTipsTest : public RosterTestEnv {
  protected:
    // The reset runs on both sides of a test because scripted draws can be left over; the last
    // test here ends with one unread gameplay draw.
    void SetUp() override {
        RosterTestEnv::SetUp();
        platform::Random::resetForTests();
    }
    void TearDown() override {
        platform::Random::resetForTests();
        RosterTestEnv::TearDown();
    }

    // Counts characters of UTF-8 text by skipping continuation bytes, whose top two bits are 10. A
    // Korean syllable takes three bytes but counts as one, so the length limit is the same for
    // each language.
    static std::size_t codePoints(const std::string& text) {
        std::size_t n = 0;
        for (unsigned char c : text)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }
};

TEST_F(ArenaMgrTipsTest, EachLanguageHasItsTipsOfOneShortSentence) {
    struct Case {
        const char* lang;
        std::size_t count;
    };
    // Any code but "ko" and "ja" reads English.
    for (const Case c : {Case{"ko", 23}, Case{"ja", 24}, Case{"en", 24}, Case{"zh", 24}}) {
        SCOPED_TRACE(c.lang);
        Lang::set(c.lang);
        ArenaMgr& arena = ArenaMgr::getInstance();
        arena.initTipMsg();
        ASSERT_EQ(arena.tipArr().size(), c.count);
        // The set merges equal texts, so a size equal to the count proves that no tip is repeated.
        std::set<std::string> distinct(arena.tipArr().begin(), arena.tipArr().end());
        EXPECT_EQ(distinct.size(), c.count);
        for (const auto& tip : arena.tipArr()) {
            EXPECT_FALSE(tip.empty());
            EXPECT_LE(codePoints(tip), 94u) << tip;
            EXPECT_EQ(tip.find('\n'), std::string::npos) << tip;
        }
    }
    Lang::set("en");
    ArenaMgr::getInstance().initTipMsg();
    EXPECT_EQ(ArenaMgr::getInstance().tipArr().back(), "Harder stage difficulties give bigger rewards.");
}

TEST_F(ArenaMgrTipsTest, TipIsDrawnUniformlyByFloorOfTheDrawTimesTheCount) {
    ArenaMgr& arena = ArenaMgr::getInstance();
    EXPECT_EQ(arena.getTipMsg(), "");  // nothing before the list is built
    Lang::set("ko");
    arena.initTipMsg();
    const auto& tips = arena.tipArr();
    // 23 tips: 0 -> 0, 0.5 -> 11, just under 1 -> 22, and the same draw twice gives the same tip.
    platform::Random::cosmetic().script({0.0, 0.5, 0.9999, 0.5});
    EXPECT_EQ(arena.getTipMsg(), tips[0]);
    EXPECT_EQ(arena.getTipMsg(), tips[11]);
    EXPECT_EQ(arena.getTipMsg(), tips[22]);
    EXPECT_EQ(arena.getTipMsg(), tips[11]);
    // Tips are cosmetic: the gameplay stream is untouched.
    platform::Random::gameplay().script({0.25});
    arena.getTipMsg();
    EXPECT_EQ(platform::Random::gameplay().scriptedLeft(), 1u);
}

}  // namespace
