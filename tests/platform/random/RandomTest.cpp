/*
 * Checks the two random streams, gameplay and cosmetic: the range of their draws, seeding,
 * scripted values and the reset. Scripted values are queued per stream and are used up before
 * generated ones. Both streams are shared by the process, so the fixture resets them before and
 * after a test.
 */
#include <gtest/gtest.h>

#include "platform/random/Random.hpp"

using platform::Random;

namespace {

class RandomTest : public ::testing::Test {
  protected:
    void SetUp() override { Random::resetForTests(); }
    void TearDown() override { Random::resetForTests(); }
};

TEST_F(RandomTest, DrawsStayInsideTheUnitInterval) {
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        double v = Random::gameplay().next();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        sum += v;
    }
    // The mean of 100000 even draws strays by about 0.001, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST_F(RandomTest, SeedsRepeatAndStreamsAreIndependent) {
    Random::gameplay().seed(7);
    double a = Random::gameplay().next();
    // A draw from the other stream between a and b; with a shared state the replay below would not
    // give b again.
    Random::cosmetic().next();
    double b = Random::gameplay().next();
    Random::gameplay().seed(7);
    EXPECT_EQ(Random::gameplay().next(), a);
    EXPECT_EQ(Random::gameplay().next(), b);
    EXPECT_NE(&Random::gameplay(), &Random::cosmetic());
}

TEST_F(RandomTest, ScriptedValuesComeFirstInOrder) {
    Random::gameplay().script({0.75, 0.25});
    Random::gameplay().script({0.5});
    Random::cosmetic().next();  // the other stream does not eat the script
    EXPECT_EQ(Random::gameplay().next(), 0.75);
    EXPECT_EQ(Random::gameplay().next(), 0.25);
    EXPECT_EQ(Random::gameplay().scriptedLeft(), 1u);
    EXPECT_EQ(Random::gameplay().next(), 0.5);
    double after = Random::gameplay().next();
    EXPECT_GE(after, 0.0);
    EXPECT_LT(after, 1.0);
}

TEST_F(RandomTest, ScriptedValuesOutsideTheIntervalAreClamped) {
    Random::cosmetic().script({1.0, -0.5});
    // 1.0 itself is outside the interval, so it has to come out as a value just below.
    EXPECT_LT(Random::cosmetic().next(), 1.0);
    EXPECT_EQ(Random::cosmetic().next(), 0.0);
}

TEST_F(RandomTest, ResetRestartsTheSameSequence) {
    double first = Random::gameplay().next();
    // Left unused on purpose: a reset that kept the script would return 0.1 and not the first
    // draw.
    Random::gameplay().script({0.1});
    Random::resetForTests();
    EXPECT_EQ(Random::gameplay().next(), first);
}

}  // namespace
