#pragma once

#include <functional>
#include <optional>
#include <string>

namespace platform {

/// The program's log on standard error. Warnings that could repeat every frame are given a
/// key and printed once per key. Lines below the log's level are dropped (every level by
/// default; the game keeps information lines for `--verbose`). Tests can capture or mute the
/// output.
class Log {
  public:
    enum class Level { INFO, WARN, ERROR };

    static void info(const std::string& message);
    static void warn(const std::string& message);
    static void warnOnce(const std::string& key, const std::string& message);
    static void error(const std::string& message);

    using Sink = std::function<void(const std::string& level, const std::string& message)>;
    /// Replaces the output (none restores standard error).
    static void setSink(Sink sink);
    /// Forgets which once-only warnings were printed.
    static void resetOnce();

    static void setLevel(Level level);
    static Level level();
    /// "info", "warn" or "error"; none for any other name.
    static std::optional<Level> levelNamed(const std::string& name);
};

}  // namespace platform
