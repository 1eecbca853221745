#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace server {

/// Keeps every open connection to its deadline and the server below its connection limit.
/// A connection has a whole deadline for each request, from the moment it opened or its last
/// answer went out until its request is in, however slowly the bytes trickle; past it the
/// connection is shut down. When the open connections near the limit, those waiting longest
/// for a request of theirs are shut down first, so a new client always finds room. A request
/// that is in (being answered, or waiting for its write) is never cut off.
///
/// The watch only shuts a connection's socket down; the daemon then sees it end and closes it,
/// and reports that with `closed`.
class ConnectionWatch {
  public:
    using Clock = std::chrono::steady_clock;
    /// One open connection; the daemon keeps the pointer with the connection.
    struct Entry;

    /// `limit` connections at most; `deadline` for each request. `shutDown` ends a socket
    /// (the system's shutdown in the server; tests may count).
    ConnectionWatch(std::size_t limit, Clock::duration deadline,
                    std::function<void(int socket)> shutDown = {});
    /// Stops the watching thread.
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    /// A connection opened on `socket`; makes room first when the limit nears.
    Entry* opened(int socket);
    /// Its request is all in: no deadline until the answer has gone out.
    void requestIn(Entry* entry);
    /// Its answer went out: the next request's deadline starts now.
    void answered(Entry* entry);
    /// The daemon closed it; the entry is gone.
    void closed(Entry* entry);

    /// Connections open now, and those shut down for their deadline or to make room.
    std::size_t open() const;
    std::size_t overDeadline() const { return mOverDeadline; }
    std::size_t madeRoom() const { return mMadeRoom; }

    /// Where the watch starts making room: a sixteenth of the limit (at least 4) below it.
    static std::size_t roomMark(std::size_t limit);
    /// The most connections that the process's file descriptors allow, less those the rest
    /// of the process needs (database files, logs, the listening and polling sockets).
    static std::size_t limitFromFileDescriptors();

  private:
    void watch();
    /// Shuts the entry's socket down unless it is already; under the lock.
    void shutDownLocked(Entry& entry);

    const std::size_t mLimit;
    const Clock::duration mDeadline;
    std::function<void(int)> mShutDown;
    mutable std::mutex mMutex;
    std::condition_variable mWake;
    /// Oldest first by the moment each began waiting for its request.
    std::list<Entry> mEntries;
    std::size_t mClosing = 0;
    std::atomic<std::size_t> mOverDeadline{0};
    std::atomic<std::size_t> mMadeRoom{0};
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace server
