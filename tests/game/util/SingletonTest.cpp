/*
 * Pins down the rules of the Singleton base: the instance is made on first use, a direct
 * construction throws while it lives, and a reset allows a new one. A small counting class shows
 * how often a constructor completes, and a template helper provokes the same error in the game's
 * own singletons to compare their messages. The instances are process-wide, so both the fixture
 * and the helper reset what they create.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "adixa/AdIXAANE.hpp"
#include "extensions/ContactMgr.hpp"
#include "extensions/TnkANE.hpp"
#include "manager/IAPManager.hpp"
#include "util/Singleton.hpp"

namespace {

class Counter : public Singleton<Counter> {
  public:
    // Reached only once the Singleton base has been constructed, so an attempt that the base
    // rejects by throwing is not counted.
    Counter() { ++built; }
    int value = 0;
    static inline int built = 0;
};

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Counter::resetInstance();
        // The count is static and survives a reset of the instance, so it has to be cleared
        // separately.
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

// The message of a second construction, for a class built while its one instance lives.
template <class T>
std::string secondConstructionError() {
    // Makes sure an instance is live, otherwise the construction below would be the first one and
    // would not throw.
    T::getInstance();
    std::string message = "no error";
    try {
        T second;
    } catch (const std::logic_error& error) {
        message = error.what();
    }
    // Must be read before the reset, which removes the instance in any case.
    const bool kept = T::hasInstance();
    T::resetInstance();
    return kept ? message : "the live instance was lost";
}

TEST_F(SingletonTest, TheWrappersAndTheBillingManagerThrowTheirOwnMessages) {
    const std::string wrapper = "This is a singleton, use getInstance, do not call the constructor directly";
    const std::pair<std::string, std::string> cases[] = {
        {secondConstructionError<AdIXAANE>(), wrapper},
        {secondConstructionError<ContactMgr>(), wrapper},
        {secondConstructionError<TnkANE>(), wrapper},
        {secondConstructionError<IAPManager>(),
         "[object IAPManager] is a Singleton. Use getInstance() instead!"},
        {secondConstructionError<Counter>(), "인스턴스 생성 오류"},
    };
    for (const auto& [seen, expected] : cases) EXPECT_EQ(seen, expected);
}

TEST_F(SingletonTest, ResetStartsFreshAndAllowsANewInstance) {
    Counter::getInstance().value = 3;
    Counter::resetInstance();
    EXPECT_FALSE(Counter::hasInstance());
    EXPECT_EQ(Counter::getInstance().value, 0);
    // One construction before the reset and one after it.
    EXPECT_EQ(Counter::built, 2);
    Counter::resetInstance();
    EXPECT_NO_THROW({ Counter local; });
}

}  // namespace
