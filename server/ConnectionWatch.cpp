#include "server/ConnectionWatch.hpp"

#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>

namespace server {

struct ConnectionWatch::Entry {
    int socket = -1;
    /// Since when it waits for (the rest of) a request.
    Clock::time_point waitingSince;
    /// Its request is in and being answered.
    bool busy = false;
    bool shutDown = false;
    std::list<Entry>::iterator self;
};

namespace {
// Descriptors the rest of the process keeps: database files and their logs, the readers'
// connections, the log file, the listening socket, the polling threads' epoll sets.
constexpr std::size_t RESERVED_DESCRIPTORS = 256;
constexpr std::size_t LEAST_LIMIT = 16;
}  // namespace

ConnectionWatch::ConnectionWatch(std::size_t limit, Clock::duration deadline,
                                 std::function<void(int socket)> shutDown)
    : mLimit(std::max(limit, LEAST_LIMIT)), mDeadline(deadline), mShutDown(std::move(shutDown)) {
    if (!mShutDown) mShutDown = [](int socket) { ::shutdown(socket, SHUT_RDWR); };
    mThread = std::thread([this] { watch(); });
}

ConnectionWatch::~ConnectionWatch() {
    {
        std::lock_guard lock(mMutex);
        mStopping = true;
    }
    mWake.notify_all();
    mThread.join();
}

std::size_t ConnectionWatch::roomMark(std::size_t limit) {
    return std::max<std::size_t>(limit / 16, 4);
}

std::size_t ConnectionWatch::limitFromFileDescriptors() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 1 << 16;
    const auto allowed = static_cast<std::size_t>(files.rlim_cur);
    return allowed > RESERVED_DESCRIPTORS + LEAST_LIMIT ? allowed - RESERVED_DESCRIPTORS : LEAST_LIMIT;
}

ConnectionWatch::Entry* ConnectionWatch::opened(int socket) {
    std::lock_guard lock(mMutex);
    // Room before the limit: those that have waited longest for a request of theirs go first.
    const std::size_t mark = mLimit - roomMark(mLimit);
    for (auto it = mEntries.begin(); it != mEntries.end() && mEntries.size() - mClosing >= mark; ++it) {
        if (it->busy || it->shutDown) continue;
        shutDownLocked(*it);
        ++mMadeRoom;
    }
    mEntries.push_back(Entry{socket, Clock::now(), false, false, {}});
    Entry& entry = mEntries.back();
    entry.self = std::prev(mEntries.end());
    return &entry;
}

void ConnectionWatch::requestIn(Entry* entry) {
    std::lock_guard lock(mMutex);
    entry->busy = true;
}

void ConnectionWatch::answered(Entry* entry) {
    std::lock_guard lock(mMutex);
    entry->busy = false;
    entry->waitingSince = Clock::now();
    mEntries.splice(mEntries.end(), mEntries, entry->self);
}

void ConnectionWatch::closed(Entry* entry) {
    std::lock_guard lock(mMutex);
    if (entry->shutDown) --mClosing;
    mEntries.erase(entry->self);
}

std::size_t ConnectionWatch::open() const {
    std::lock_guard lock(mMutex);
    return mEntries.size();
}

void ConnectionWatch::shutDownLocked(Entry& entry) {
    if (entry.shutDown) return;
    // Under the lock: the daemon reports the close (and so forgets the entry) before it
    // closes the descriptor, so this never reaches a descriptor handed to someone else.
    entry.shutDown = true;
    ++mClosing;
    mShutDown(entry.socket);
}

void ConnectionWatch::watch() {
    const auto every = std::clamp<Clock::duration>(mDeadline / 8, std::chrono::milliseconds(10),
                                                   std::chrono::milliseconds(250));
    std::unique_lock lock(mMutex);
    // Ends when the watch goes; each pass shuts down the connections past their deadline.
    while (!mStopping) {
        mWake.wait_for(lock, every, [this] { return mStopping; });
        const auto late = Clock::now() - mDeadline;
        for (Entry& entry : mEntries) {
            if (entry.busy || entry.shutDown) continue;
            // Oldest first: the first one in time is the last one to check.
            if (entry.waitingSince > late) break;
            // Counted first, so that whoever learns of the shut-down finds it counted.
            ++mOverDeadline;
            shutDownLocked(entry);
        }
    }
}

}  // namespace server
