#pragma once

#include <functional>

namespace platform {

/// Work handed to the next frame on the game thread: answers of fake transports,
/// local picture loads, extension status notices. Nothing posted runs inside the call
/// that posted it, so callers never see their completion re-entrantly.
class TaskQueue {
  public:
    static void post(std::function<void()> task);
    /// Runs the tasks posted before this call; tasks they post wait for the next call.
    /// Returns how many ran.
    static int runPending();
    static bool empty();
    static void resetForTests();
};

}  // namespace platform
