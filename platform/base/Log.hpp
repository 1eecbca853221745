#pragma once

#include <functional>
#include <string>

namespace platform {

/// The program's log on standard error. Warnings that could repeat every frame are given a
/// key and printed once per key. Tests can capture or mute the output.
class Log {
  public:
    static void info(const std::string& message);
    static void warn(const std::string& message);
    static void warnOnce(const std::string& key, const std::string& message);
    static void error(const std::string& message);

    using Sink = std::function<void(const std::string& level, const std::string& message)>;
    /// Replaces the output (none restores standard error).
    static void setSink(Sink sink);
    /// Forgets which once-only warnings were printed.
    static void resetOnce();
};

}  // namespace platform
