#include "server/quest/QuestString.hpp"

#include <gtest/gtest.h>

namespace server {
namespace {

TEST(QuestStringTest, WellFormedStringsHoldOnlyTheThreeStatesWithinTheCount) {
    struct Case {
        const char* text;
        int count;
        bool ok;
    };
    const Case cases[] = {
        {"", 4, true},      {"0120", 4, true}, {"012", 4, true}, {"01200", 4, false},
        {"01a0", 4, false}, {"3", 1, false},   {"-1", 4, false}, {" 1", 4, false},
        {"2", 1, true},     {"22", 1, false},  {"1", 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(QuestString::wellFormed(c.text, c.count), c.ok) << c.text;
}

TEST(QuestStringTest, MissingCharactersReadAsReady) {
    EXPECT_EQ(QuestString::stateAt("12", 0), '1');
    EXPECT_EQ(QuestString::stateAt("12", 1), '2');
    EXPECT_EQ(QuestString::stateAt("12", 2), '0');
    EXPECT_EQ(QuestString::stateAt("", 0), '0');
    EXPECT_EQ(QuestString::stateAt("12", -1), '0');
}

TEST(QuestStringTest, AnUploadNeverTakesBackAReward) {
    struct Case {
        const char* stored;
        const char* uploaded;
        const char* merged;
    };
    const Case cases[] = {
        {"", "", "0000"},          // nothing known: all ready, written full length
        {"", "11", "1100"},        // cleared quests come as the client judged them
        {"2200", "0010", "2210"},  // rewarded stays rewarded
        {"2200", "", "2200"},      // also past the end of a short upload
        {"1100", "0000", "0000"},  // a cleared state is the client's to give
        {"0000", "2000", "1000"},  // a reward the server never granted is still to claim
        {"22", "1111", "2211"},    // a short stored string is filled in
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuestString::merge(c.stored, c.uploaded, 4), c.merged) << c.stored << " + " << c.uploaded;
}

TEST(QuestStringTest, MarkingOneQuestDoneKeepsTheOthers) {
    EXPECT_EQ(QuestString::withDone("1110", 2, 6), "112000");
    EXPECT_EQ(QuestString::withDone("", 0, 1), "2");
}

}  // namespace
}  // namespace server
