#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "util/Singleton.hpp"

namespace {

class Counter : public Singleton<Counter> {
  public:
    Counter() { ++built; }
    int value = 0;
    static inline int built = 0;
};

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Counter::resetInstance();
        Counter::built = 0;
    }
    void TearDown() override { Counter::resetInstance(); }
};

TEST_F(SingletonTest, GetInstanceCreatesOnceAndKeepsTheSameObject) {
    EXPECT_FALSE(Counter::hasInstance());
    Counter& first = Counter::getInstance();
    first.value = 7;
    EXPECT_EQ(&first, &Counter::getInstance());
    EXPECT_EQ(Counter::getInstance().value, 7);
    EXPECT_EQ(Counter::built, 1);
}

TEST_F(SingletonTest, ASecondConstructionThrowsTheInstanceError) {
    Counter::getInstance();
    try {
        Counter second;
        FAIL() << "a second instance was built";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "인스턴스 생성 오류");
    }
    // The failed construction leaves the live instance as the one instance.
    EXPECT_TRUE(Counter::hasInstance());
    EXPECT_EQ(Counter::built, 1);
}

TEST_F(SingletonTest, ResetStartsFreshAndAllowsANewInstance) {
    Counter::getInstance().value = 3;
    Counter::resetInstance();
    EXPECT_FALSE(Counter::hasInstance());
    EXPECT_EQ(Counter::getInstance().value, 0);
    EXPECT_EQ(Counter::built, 2);
    Counter::resetInstance();
    EXPECT_NO_THROW({ Counter local; });
}

}  // namespace
