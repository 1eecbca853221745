#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

/// A list of listeners called in the order they were added. A listener removed while the
/// signal is being sent is not called any more; one added then waits for the next sending.
/// The signal may be destroyed by one of its own listeners.
template <class... Args>
class SkeletonSignal {
  public:
    using Listener = std::function<void(Args...)>;

    SkeletonSignal() = default;
    SkeletonSignal(const SkeletonSignal&) = delete;
    SkeletonSignal& operator=(const SkeletonSignal&) = delete;
    ~SkeletonSignal() { *mAlive = false; }

    /// Returns the id that removes the listener.
    int add(Listener listener) {
        int id = mNextId++;
        mEntries.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void remove(int id) {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if (it->id == id) {
                mEntries.erase(it);
                return;
            }
    }
    void clear() { mEntries.clear(); }
    bool empty() const { return mEntries.empty(); }
    size_t size() const { return mEntries.size(); }

    void dispatch(Args... args) {
        if (mEntries.empty()) return;
        auto alive = mAlive;
        auto snapshot = mEntries;
        for (const Entry& entry : snapshot) {
            if (!*alive) return;
            if (!contains(entry.id)) continue;
            (*entry.listener)(args...);
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    bool contains(int id) const {
        for (const Entry& e : mEntries)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> mEntries;
    int mNextId = 1;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace platform
