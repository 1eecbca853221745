#include "server/Checkpointer.hpp"

#include <chrono>
#include <limits>

#include "server/Database.hpp"

namespace server {

namespace {
// How often the thread looks at the log's length.
constexpr std::chrono::milliseconds LOOK_EVERY{10};
}  // namespace

Checkpointer::Checkpointer(Database& writer, Exclusive exclusive)
    : mWriter(writer),
      mExclusive(std::move(exclusive)),
      mOwn(std::make_unique<Database>(writer.path(), Database::Access::READ)) {
    mWriter.checkpointsElsewhere(true);
    mThread = std::thread([this] { loop(); });
}

Checkpointer::~Checkpointer() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
    round();
    mWriter.checkpointsElsewhere(false);
}

bool Checkpointer::round() {
    const Database::Checkpoint done = mOwn->checkpoint();
    if (!done.done) return false;
    ++mRounds;
    const bool complete = done.copiedFrames >= done.logFrames;
    if (complete) ++mCompleteRounds;
    return complete;
}

void Checkpointer::loop() {
    std::unique_lock lock(mMutex);
    auto lastRound = std::chrono::steady_clock::now();
    // Unknown at the start: a log left from before is copied too.
    std::uint64_t copiedCommits = std::numeric_limits<std::uint64_t>::max();
    // Ends when the destructor asks; each pass waits a little or runs one checkpoint.
    while (!mStopping) {
        mWake.wait_for(lock, LOOK_EVERY, [this] { return mStopping; });
        if (mStopping) break;
        const auto now = std::chrono::steady_clock::now();
        const std::uint64_t commits = mWriter.commits();
        if (commits == copiedCommits) continue;
        const bool longLog = mWriter.walFrames() >= FRAMES;
        const bool quietLog = now - lastRound >= std::chrono::milliseconds(IDLE_MS);
        if (!longLog && !quietLog) continue;
        lock.unlock();
        if (!round() && mWriter.walFrames() >= PAUSE_FRAMES) {
            // Pages written during the round (or still read by a reader) are left; copied
            // while no write runs, the whole log is in the file and the next commit restarts it.
            mExclusive([this] {
                ++mPausedRounds;
                round();
            });
        }
        lock.lock();
        lastRound = now;
        copiedCommits = commits;
    }
}

}  // namespace server
