#include "server/ConnectionWatch.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace server {
namespace {

/// A watch whose shutdowns are only noted, with the sockets as plain numbers.
class ConnectionWatchTest : public ::testing::Test {
  protected:
    std::function<void(int)> noting() {
        return [this](int socket) {
            std::lock_guard lock(mutex);
            shut.push_back(socket);
            changed.notify_all();
        };
    }
    std::vector<int> shutSoFar() {
        std::lock_guard lock(mutex);
        return shut;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> shut;
};

TEST_F(ConnectionWatchTest, NearTheLimitTheLongestWaitingIdleConnectionsMakeRoom) {
    constexpr std::size_t LIMIT = 16;
    const std::size_t mark = LIMIT - ConnectionWatch::roomMark(LIMIT);
    ConnectionWatch watch(LIMIT, std::chrono::hours(1), noting());
    std::vector<ConnectionWatch::Entry*> entries;
    for (std::size_t i = 0; i < mark; ++i) entries.push_back(watch.opened(static_cast<int>(i)));
    EXPECT_TRUE(shutSoFar().empty());
    // The oldest is answering a request, the next has just been answered: neither is first.
    watch.requestIn(entries[0]);
    watch.requestIn(entries[1]);
    watch.answered(entries[1]);
    watch.opened(100);
    EXPECT_EQ(shutSoFar(), std::vector<int>{2});
    watch.opened(101);
    EXPECT_EQ(shutSoFar(), (std::vector<int>{2, 3}));
    EXPECT_EQ(watch.madeRoom(), 2u);
    // Closed by the daemon, they leave room of their own.
    watch.closed(entries[2]);
    watch.closed(entries[3]);
    watch.opened(102);
    EXPECT_EQ(shutSoFar(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(watch.open(), mark + 1);
}

TEST_F(ConnectionWatchTest, AnIdleConnectionPastItsDeadlineIsShutAndABusyOneIsNot) {
    ConnectionWatch watch(64, std::chrono::milliseconds(50), noting());
    ConnectionWatch::Entry* busy = watch.opened(1);
    watch.opened(2);
    watch.requestIn(busy);
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return !shut.empty(); }));
    EXPECT_EQ(shut, std::vector<int>{2});
    lock.unlock();
    EXPECT_EQ(watch.overDeadline(), 1u);
    // Answered, the busy one has a deadline of its own again.
    watch.answered(busy);
    lock.lock();
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return shut.size() == 2; }));
    EXPECT_EQ(shut.back(), 1);
}

TEST(ConnectionWatchLimit, FollowsTheFileDescriptorsTheProcessMayOpen) {
    EXPECT_GT(ConnectionWatch::limitFromFileDescriptors(), 900u);
}

}  // namespace
}  // namespace server
