/*
 * Checks that runPending() runs tasks in posting order and returns how many it ran.
 */
#include <gtest/gtest.h>

#include "platform/runtime/TaskQueue.hpp"

namespace {

TEST(TaskQueue, TasksPostedWhileRunningWaitForTheNextFrame) {
    platform::TaskQueue::resetForTests();
    std::vector<int> ran;
    platform::TaskQueue::post([&] {
        ran.push_back(1);
        // Posted during the run, so it waits for the second runPending(); otherwise a task that
        // posts itself again would never let a frame end.
        platform::TaskQueue::post([&] { ran.push_back(3); });
    });
    platform::TaskQueue::post([&] { ran.push_back(2); });
    // An empty task is dropped and not counted.
    platform::TaskQueue::post(nullptr);
    EXPECT_EQ(platform::TaskQueue::runPending(), 2);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_FALSE(platform::TaskQueue::empty());
    EXPECT_EQ(platform::TaskQueue::runPending(), 1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(platform::TaskQueue::empty());
}

}  // namespace
