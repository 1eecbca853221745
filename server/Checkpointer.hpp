#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace server {

class Database;

/// Copies the write-ahead log of a file into the file on a thread of its own, so that no
/// commit waits for that copy and its disk syncs. It works beside the writer and the readers
/// (passive checkpoints, on a connection of its own). The log starts afresh only once all of
/// it is copied while no write runs; under a steady stream of writes that moment never comes
/// by itself, so once the log is long a round that could not copy everything is finished
/// while writes pause (the few pages written during the round and a disk sync, so a short
/// pause, and a rare one), and the next commit starts the log afresh.
class Checkpointer {
  public:
    /// Runs the work while no write runs; writes that arrive meanwhile wait for it.
    using Exclusive = std::function<void(const std::function<void()>& work)>;

    /// Pages in the log that start a checkpoint, and how long a shorter log may wait.
    static constexpr int FRAMES = 1000;
    static constexpr int IDLE_MS = 1000;
    /// Pages in the log beyond which a round is finished while writes pause.
    static constexpr int PAUSE_FRAMES = 16 * FRAMES;

    /// Takes over the checkpoints of `writer` (a writing connection to a file) until it is
    /// destroyed; the writer stops checkpointing its own log meanwhile.
    explicit Checkpointer(Database& writer, Exclusive exclusive);
    /// Stops the thread, copies what it can one last time, and hands the checkpoints back.
    ~Checkpointer();
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    /// Checkpoints that ran, how many of them copied the whole log, and how many were
    /// finished while writes paused.
    std::uint64_t rounds() const { return mRounds.load(); }
    std::uint64_t completeRounds() const { return mCompleteRounds.load(); }
    std::uint64_t pausedRounds() const { return mPausedRounds.load(); }

  private:
    void loop();
    /// One passive checkpoint; whether it copied the whole log.
    bool round();

    Database& mWriter;
    Exclusive mExclusive;
    std::unique_ptr<Database> mOwn;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
    std::atomic<std::uint64_t> mRounds{0};
    std::atomic<std::uint64_t> mCompleteRounds{0};
    std::atomic<std::uint64_t> mPausedRounds{0};
    std::thread mThread;
};

}  // namespace server
