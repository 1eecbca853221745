/*
 * Exercises the dispatcher alone, without a display tree. Listeners are stored under an event type
 * and a key made from an owner, an owner and a method, or a key handed back for listeners without
 * an owner. That key decides both what counts as a duplicate and what a removal takes away. Other
 * tests change the list from inside a running dispatch: removals count at once, additions wait for
 * the next dispatch. The local int variables passed by address mostly serve as distinct owners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/events/EventDispatcher.hpp"

using platform::Event;
using platform::EventDispatcher;
using platform::ListenerKey;

namespace {

// Two methods of the same signature on one object, so that listeners can differ by method alone.
struct Counter {
    int calls = 0;
    int otherCalls = 0;
    void onEvent(Event&) { ++calls; }
    void onOther(Event&) { ++otherCalls; }
};

}  // namespace

TEST(EventDispatcher, CallsListenersOfTheTypeInOrderOfAdding) {
    EventDispatcher d;
    std::vector<std::string> heard;
    int a = 0, b = 0;
    d.addEventListener("ping", &a, [&](Event& e) { heard.push_back("a:" + e.type()); });
    d.addEventListener("ping", &b, [&](Event&) { heard.push_back("b"); });
    // The same owner under another type is a separate listener, and a "ping" leaves it alone.
    d.addEventListener("pong", &a, [&](Event&) { heard.push_back("pong"); });
    d.dispatchEventWith("ping");
    EXPECT_EQ(heard, (std::vector<std::string>{"a:ping", "b"}));
}

TEST(EventDispatcher, AddingTheSameKeyTwiceKeepsOneListener) {
    EventDispatcher d;
    Counter counter;
    int owner = 0, ownerCalls = 0;
    d.addEventListener("ping", &counter, &Counter::onEvent);
    d.addEventListener("ping", &counter, &Counter::onEvent);
    d.addEventListener("ping", &counter, &Counter::onOther);  // another method is another listener
    d.addEventListener("ping", &owner, [&](Event&) { ++ownerCalls; });
    // Two lambdas under one owner share a key, whatever their code does. The step of 100 shows
    // which one ran: 1 means the first, 100 the second, 101 both.
    d.addEventListener("ping", &owner, [&](Event&) { ownerCalls += 100; });
    d.dispatchEventWith("ping");
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.otherCalls, 1);
    EXPECT_EQ(ownerCalls, 1);  // the first one stays
}

TEST(EventDispatcher, RemovesByOwnerByMethodAndByKey) {
    EventDispatcher d;
    Counter counter;
    int owner = 0, ownerCalls = 0, anonymousCalls = 0;
    d.addEventListener("ping", &counter, &Counter::onEvent);
    d.addEventListener("ping", &counter, &Counter::onOther);
    d.addEventListener("ping", &owner, [&](Event&) { ++ownerCalls; });
    // Without an owner nothing else identifies the listener, so the returned key must be kept to
    // remove it alone.
    ListenerKey first = d.addEventListener("ping", [&](Event&) { ++anonymousCalls; });
    ListenerKey second = d.addEventListener("ping", [&](Event&) { anonymousCalls += 10; });
    EXPECT_FALSE(first == second);

    // Naming the method removes just that one; onEvent of the same counter stays.
    d.removeEventListener("ping", &counter, &Counter::onOther);
    d.removeEventListener("ping", &owner);
    d.removeEventListener("ping", first);
    d.dispatchEventWith("ping");
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(counter.otherCalls, 0);
    EXPECT_EQ(ownerCalls, 0);
    // The steps of 1 and 10 tell the two apart: 10 means that only the second is left.
    EXPECT_EQ(anonymousCalls, 10);

    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("ping"));
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalled) {
    EventDispatcher d;
    int owner1 = 0, owner2 = 0, owner3 = 0;
    std::vector<int> heard;
    d.addEventListener("ping", &owner1, [&](Event&) {
        heard.push_back(1);
        // The second listener was present when the dispatch began, but its removal must hold for
        // the rest of this round.
        d.removeEventListener("ping", &owner2);
    });
    d.addEventListener("ping", &owner2, [&](Event&) { heard.push_back(2); });
    d.addEventListener("ping", &owner3, [&](Event&) { heard.push_back(3); });
    d.dispatchEventWith("ping");
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
}

TEST(EventDispatcher, ListenerRemovingItselfStillLetsTheOthersRun) {
    EventDispatcher d;
    int self = 0, other = 0;
    std::vector<int> heard;
    d.addEventListener("ping", &self, [&](Event&) {
        heard.push_back(1);
        d.removeEventListener("ping", &self);
    });
    d.addEventListener("ping", &other, [&](Event&) { heard.push_back(2); });
    d.dispatchEventWith("ping");
    d.dispatchEventWith("ping");
    // The first round gives 1 and 2, the second only 2: the listener after the removed one is not
    // skipped as the list shrinks.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2}));
}

TEST(EventDispatcher, ListenerAddedDuringDispatchWaitsForTheNextOne) {
    EventDispatcher d;
    int owner = 0, late = 0, lateCalls = 0;
    d.addEventListener("ping", &owner,
                       [&](Event&) { d.addEventListener("ping", &late, [&](Event&) { ++lateCalls; }); });
    d.dispatchEventWith("ping");
    EXPECT_EQ(lateCalls, 0);
    d.dispatchEventWith("ping");
    // The outer handler runs again in the second round and adds late once more. The key is already
    // there, so late is called once.
    EXPECT_EQ(lateCalls, 1);
}

TEST(EventDispatcher, RemovingEveryListenerDuringDispatchStopsTheRest) {
    EventDispatcher d;
    int a = 0, b = 0, bCalls = 0;
    // Clears the whole type while its list is being walked; b, next in line, must not run.
    d.addEventListener("ping", &a, [&](Event&) { d.removeEventListeners("ping"); });
    d.addEventListener("ping", &b, [&](Event&) { ++bCalls; });
    d.dispatchEventWith("ping");
    EXPECT_EQ(bCalls, 0);
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRemainingListeners) {
    EventDispatcher d;
    int a = 0, b = 0, bCalls = 0;
    // Needs no bubbling: the stop also acts among the listeners of a single dispatcher.
    d.addEventListener("ping", &a, [&](Event& e) { e.stopImmediatePropagation(); });
    d.addEventListener("ping", &b, [&](Event&) { ++bCalls; });
    d.dispatchEventWith("ping");
    EXPECT_EQ(bCalls, 0);
}

TEST(EventDispatcher, CountsEnterFrameListeners) {
    EventDispatcher d;
    int a = 0, b = 0;
    EXPECT_FALSE(d.hasEnterFrameListener());
    d.addEventListener(Event::ENTER_FRAME, &a, [](Event&) {});
    d.addEventListener(Event::ENTER_FRAME, &a, [](Event&) {});  // kept once, counted once
    d.addEventListener(Event::ENTER_FRAME, &b, [](Event&) {});
    // Other event types must not enter the enter-frame count.
    d.addEventListener("other", &b, [](Event&) {});
    EXPECT_TRUE(d.hasEnterFrameListener());
    d.removeEventListener(Event::ENTER_FRAME, &a);
    // One of the two owners remains, so the answer must come from a count and not from a flag
    // cleared at the first removal.
    EXPECT_TRUE(d.hasEnterFrameListener());
    d.removeEventListener(Event::ENTER_FRAME, &b);
    EXPECT_FALSE(d.hasEnterFrameListener());
    ListenerKey key = d.addEventListener(Event::ENTER_FRAME, [](Event&) {});
    EXPECT_TRUE(d.hasEnterFrameListener());
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEnterFrameListener());
    d.removeEventListener(Event::ENTER_FRAME, key);  // already gone: nothing to undo twice
    EXPECT_FALSE(d.hasEnterFrameListener());
    d.addEventListener(Event::ENTER_FRAME, &a, [](Event&) {});
    // Had the stale key pushed the count to -1, this new listener would only bring it back to 0
    // and the check would fail.
    EXPECT_TRUE(d.hasEnterFrameListener());
}

TEST(EventDispatcher, EventCarriesItsDataAndTarget) {
    EventDispatcher d;
    int owner = 0;
    int seen = 0;
    EventDispatcher* target = nullptr;
    d.addEventListener("score", &owner, [&](Event& e) {
        // The data travels as std::any, and the cast must name the exact type stored: 42 is an
        // int, and asking for another type would throw.
        seen = std::any_cast<int>(e.data());
        target = e.target();
    });
    d.dispatchEventWith("score", false, 42);
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(target, &d);
}
