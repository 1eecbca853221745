#pragma once

#include <string>

namespace platform {

/// Where sounds are played: the audio device, or a log for tests and headless runs.
/// Channels are positive numbers; 0 means nothing plays.
class SoundBackend {
  public:
    virtual ~SoundBackend() = default;
    /// Plays an embedded sound `loops` times (1 = once), each time from `startMs`, at a
    /// volume 0..1 fixed for the channel's whole life. 0 when it cannot play.
    virtual int play(const std::string& soundId, int loops, double startMs, double volume) = 0;
    /// Stops one channel; a channel that ended or never played is ignored.
    virtual void stop(int channel) = 0;
    /// Stops every channel at once.
    virtual void stopAll() = 0;
    virtual bool isPlaying(int channel) const = 0;
    /// Loads a sound ahead of its first play; false when it does not exist.
    virtual bool preload(const std::string& soundId) = 0;
};

}  // namespace platform
