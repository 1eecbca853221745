#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace server {

/// Server time in whole seconds (the client's `svrtime`), and the server day that daily
/// quests and the check-in count by. Tests give a fixed source and step it by hand.
class ServerClock {
  public:
    using Source = std::function<std::int64_t()>;

    /// The machine's wall clock.
    ServerClock();
    explicit ServerClock(Source source) : mSource(std::move(source)) {}

    std::int64_t now() const { return mSource(); }
    /// Days since 1970-01-01 in the server's local time zone.
    std::int64_t dayOf(std::int64_t seconds) const;
    std::int64_t today() const { return dayOf(now()); }

  private:
    Source mSource;
};

}  // namespace server
