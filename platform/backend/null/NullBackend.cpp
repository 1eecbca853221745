/*
 * Hands queued input over once, in order, and empties the queue.
 */
#include "platform/backend/null/NullBackend.hpp"

namespace platform {

void NullBackend::pollInput(std::vector<InputEvent>& out) {
    out.insert(out.end(), mQueued.begin(), mQueued.end());
    mQueued.clear();
}

}  // namespace platform
