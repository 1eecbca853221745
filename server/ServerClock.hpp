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
    /// A clock that counts a game's frames, 60 a second, from `startSeconds`: a run that plays
    /// its frames faster than real time still takes the time it played on this clock.
    static ServerClock countingFrames(std::int64_t startSeconds, std::function<std::int64_t()> frames);
    static constexpr std::int64_t FRAMES_PER_SECOND = 60;

    std::int64_t now() const { return mSource(); }
    /// Days since 1970-01-01 in the server's local time zone.
    std::int64_t dayOf(std::int64_t seconds) const;
    std::int64_t today() const { return dayOf(now()); }

  private:
    Source mSource;
};

}  // namespace server
