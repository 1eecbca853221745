/*
 * Keeps posted functions in one queue for the whole process and runs them in posting order when
 * runPending is called. There is no locking, so all calls belong on one thread.
 */
#include "platform/runtime/TaskQueue.hpp"
#include "platform/base/GlobalState.hpp"

#include <deque>

namespace platform {

namespace {
std::deque<std::function<void()>>& tasks() {
    static std::deque<std::function<void()>> queue;
    return queue;
}
}  // namespace

void TaskQueue::post(std::function<void()> task) {
    if (task) tasks().push_back(std::move(task));
}

int TaskQueue::runPending() {
    std::deque<std::function<void()>> batch;
    // Emptying the shared queue first lets tasks post freely without disturbing the loop.
    batch.swap(tasks());
    int ran = 0;
    for (auto& task : batch) {
        task();
        ++ran;
    }
    return ran;
}

bool TaskQueue::empty() {
    return tasks().empty();
}

void TaskQueue::resetForTests() {
    tasks().clear();
}

namespace {
// No task left over from before.
const GlobalState::Registration TASK_STATE{"TaskQueue", GlobalState::Layer::SERVICES,
                                           [] { TaskQueue::resetForTests(); }};
}  // namespace

}  // namespace platform
