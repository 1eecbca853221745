#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

namespace server {

class Database;

/// Copies the write-ahead log of a file into the file on a thread of its own, so that no
/// commit waits for that copy and its disk syncs. It works beside the writer and the readers
/// and never blocks them (passive checkpoints, on a connection of its own); a log that
/// readers still need is copied as far as they allow and the rest on the next round.
class Checkpointer {
  public:
    /// Pages in the log that start a checkpoint, and how long a shorter log may wait.
    static constexpr int FRAMES = 1000;
    static constexpr int IDLE_MS = 1000;

    /// Takes over the checkpoints of `writer` (a writing connection to a file) until it is
    /// destroyed; the writer stops checkpointing its own log meanwhile.
    explicit Checkpointer(Database& writer);
    /// Stops the thread, copies what it can one last time, and hands the checkpoints back.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Checkpoints that ran, and how many of them found the whole log copied afterwards.
    std::uint64_t rounds() const { return mRounds.load(); }
    std::uint64_t completeRounds() const { return mCompleteRounds.load(); }

  private:
    void loop();
    void round();

    Database& mWriter;
    std::unique_ptr<Database> mOwn;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    std::atomic<std::uint64_t> mRounds{0};
    std::atomic<std::uint64_t> mCompleteRounds{0};
    std::thread mThread;
};

}  // namespace server
