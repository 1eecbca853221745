#include "server/Checkpointer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "server/Database.hpp"

namespace server {
namespace {

namespace fs = std::filesystem;

/// A writing connection to a file of its own, and commits that each add a page to the log.
class CheckpointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        file = fs::temp_directory_path() /
               ("dino-checkpoint-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite3");
        removeFiles();
        writer = std::make_unique<Database>(file.string());
        writer->execFixed("CREATE TABLE scratch (id INTEGER PRIMARY KEY, filler BLOB)");
    }
    void TearDown() override {
        writer.reset();
        removeFiles();
    }
    void removeFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    }
    // Each commit writes one new row of most of a page.
    void commit(int count) {
        for (int i = 0; i < count; ++i) {
            writer->transaction([&] {
                writer->prepare("INSERT INTO scratch (filler) VALUES (zeroblob(3000))").run();
                return true;
            });
        }
    }
    static Checkpointer::Exclusive straightAway() {
        return [](const std::function<void()>& work) { work(); };
    }
    // Waits (a bounded time) until the condition holds.
    template <typename Condition>
    static bool within(std::chrono::seconds limit, Condition condition) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    fs::path file;
    std::unique_ptr<Database> writer;
};

TEST_F(CheckpointerTest, AWriterAloneCopiesItsOwnLongLogAndStartsItAfresh) {
    const std::uint64_t before = writer->commits();
    commit(Checkpointer::FRAMES + 200);
    EXPECT_LT(writer->walFrames(), Checkpointer::FRAMES);
    EXPECT_EQ(writer->commits() - before, static_cast<std::uint64_t>(Checkpointer::FRAMES + 200));
}

TEST_F(CheckpointerTest, BesideACheckpointerTheWriterLeavesItsLogToIt) {
    Checkpointer checkpointer(*writer, straightAway());
    // Commits faster than any round: the log grows past the mark in the writer's hands.
    commit(Checkpointer::FRAMES + 200);
    // Once a round copies it all with no write running, the next commit starts the log afresh.
    EXPECT_TRUE(within(std::chrono::seconds(10), [&] {
        commit(1);
        return writer->walFrames() < Checkpointer::FRAMES;
    }));
    EXPECT_GT(checkpointer.completeRounds(), 0u);
    // Every row is in the file: a fresh connection reads them all.
    Database reader(file.string(), Database::Access::READ);
    Statement count = reader.prepare("SELECT COUNT(*) FROM scratch");
    ASSERT_TRUE(count.step());
    EXPECT_GT(count.integer(0), Checkpointer::FRAMES + 200);
}

TEST_F(CheckpointerTest, AShortLogIsCopiedOnceWritesGoQuiet) {
    Checkpointer checkpointer(*writer, straightAway());
    commit(20);
    ASSERT_TRUE(within(std::chrono::seconds(10), [&] { return checkpointer.completeRounds() > 0; }))
        << checkpointer.rounds();
    commit(1);
    EXPECT_LE(writer->walFrames(), 3);
}

TEST_F(CheckpointerTest, ARoundThatCannotCopyEverythingIsFinishedWhileWritesPause) {
    // A writer that keeps committing while the rounds run, until the first pause of the writes
    // tells it to stop: whatever the machine's speed, it commits at most once more after that
    // pause, and that commit starts the log afresh.
    std::atomic<bool> writing{true};
    std::mutex writes;
    std::mutex pauseMutex;
    std::condition_variable pauseCame;
    bool paused = false;
    Checkpointer checkpointer(*writer, [&](const std::function<void()>& work) {
        std::lock_guard lock(writes);
        writing = false;
        work();
        std::lock_guard told(pauseMutex);
        paused = true;
        pauseCame.notify_all();
    });
    std::thread busy([&] {
        // Bounded: stops when told, or after a generous number of commits.
        for (int i = 0; i < 200000 && writing; ++i) {
            std::lock_guard lock(writes);
            commit(1);
        }
    });
    bool pausedInTime = false;
    {
        std::unique_lock lock(pauseMutex);
        pausedInTime = pauseCame.wait_for(lock, std::chrono::seconds(120), [&] { return paused; });
    }
    writing = false;
    busy.join();
    EXPECT_TRUE(pausedInTime);
    EXPECT_GT(checkpointer.pausedRounds(), 0u);
    commit(1);
    EXPECT_LT(writer->walFrames(), Checkpointer::PAUSE_FRAMES);
}

}  // namespace
}  // namespace server
