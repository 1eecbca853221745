/*
 * Checks a process-wide registry of named reset callbacks: the order resetAll runs them in, which
 * registrations are refused, and how a type's name is written. Entries stay registered after a
 * test ends, so a later resetAll runs them too and whatever they write to must still exist.
 */
#include "platform/base/GlobalState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using platform::GlobalState;

namespace {
// A static inside the function is built on first use and outlives the test body, so callbacks that
// stay registered can still append to it.
std::vector<std::string>& order() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace

TEST(GlobalStateTest, ResetsLayerByLayerThenByNameWhateverTheRegistrationOrder) {
    // Registered late and out of order, as files may start in any order.
    GlobalState::add("test.b-slot", GlobalState::Layer::SLOTS, [] { order().push_back("test.b-slot"); });
    GlobalState::add("test.a-slot", GlobalState::Layer::SLOTS, [] { order().push_back("test.a-slot"); });
    GlobalState::add("test.object", GlobalState::Layer::OBJECTS, [] { order().push_back("test.object"); });
    GlobalState::add("test.manager", GlobalState::Layer::MANAGERS, [] { order().push_back("test.manager"); });
    // The whole list is compared below, so anything recorded by an earlier resetAll has to go
    // first.
    order().clear();
    GlobalState::resetAll();
    EXPECT_EQ(order(),
              (std::vector<std::string>{"test.object", "test.manager", "test.a-slot", "test.b-slot"}));

    const auto names = GlobalState::names();
    const auto at = [&names](const char* name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    EXPECT_LT(at("test.object"), at("test.manager"));
    EXPECT_LT(at("test.a-slot"), at("test.b-slot"));
}

TEST(GlobalStateTest, ANameIsRegisteredOnce) {
    // Entries live for the whole process, so they count into statics.
    static int first = 0;
    static int second = 0;
    // Statics keep their values if the test is repeated in one process.
    first = second = 0;
    EXPECT_TRUE(GlobalState::add("test.once", GlobalState::Layer::SLOTS, [] { ++first; }));
    // A taken name is refused even for another layer, and the first callback stays in force.
    EXPECT_FALSE(GlobalState::add("test.once", GlobalState::Layer::OBJECTS, [] { ++second; }));
    EXPECT_FALSE(GlobalState::add("test.empty", GlobalState::Layer::SLOTS, nullptr));
    EXPECT_TRUE(GlobalState::has("test.once"));
    EXPECT_FALSE(GlobalState::has("test.empty"));
    GlobalState::resetAll();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(GlobalStateTest, NamesATypeReadably) {
    EXPECT_EQ(GlobalState::nameOf(typeid(GlobalState)), "platform::GlobalState");
}
