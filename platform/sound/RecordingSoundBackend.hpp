#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/sound/SoundBackend.hpp"

namespace platform {

/// A silent backend that keeps a log of play, stop and stop-all; headless runs and tests.
/// A channel plays until it is stopped or the test ends it with `finish`.
class RecordingSoundBackend : public SoundBackend {
  public:
    struct Entry {
        enum class Kind { PLAY, STOP, STOP_ALL };
        Kind kind = Kind::PLAY;
        std::string soundId;  // empty for stop-all
        int channel = 0;
        int loops = 0;
        double startMs = 0;
        double volume = 0;
    };

    int play(const std::string& soundId, int loops, double startMs, double volume) override;
    void stop(int channel) override;
    void stopAll() override;
    bool isPlaying(int channel) const override { return mPlaying.count(channel) > 0; }
    bool preload(const std::string& soundId) override;

    const std::vector<Entry>& log() const { return mLog; }
    void clearLog() { mLog.clear(); }
    /// The plays in the log, as sound ids in order.
    std::vector<std::string> played() const;
    /// Sound ids of the channels playing now, in the order they started.
    std::vector<std::string> playingIds() const;
    /// Ends a channel as if its sound ran out.
    void finish(int channel) { mPlaying.erase(channel); }
    /// Sounds that fail to play (as a missing file would).
    void setMissing(std::set<std::string> ids) { mMissing = std::move(ids); }
    const std::vector<std::string>& preloaded() const { return mPreloaded; }

  private:
    std::vector<Entry> mLog;
    std::set<int> mPlaying;
    std::vector<std::pair<int, std::string>> mChannels;
    std::set<std::string> mMissing;
    std::vector<std::string> mPreloaded;
    int mNextChannel = 1;
};

}  // namespace platform
