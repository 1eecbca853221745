#pragma once

#include <memory>
#include <string>

namespace platform {

/// One playing sound. Stopping it twice, or after it ended, does nothing. A channel whose
/// sound could not play is silent and reports that it is not playing.
class SoundChannel {
  public:
    SoundChannel(int handle, std::string soundId, double volume)
        : mHandle(handle), mSoundId(std::move(soundId)), mVolume(volume) {}

    void stop();
    bool isPlaying() const;
    const std::string& soundId() const { return mSoundId; }
    /// The volume fixed when the channel started.
    double volume() const { return mVolume; }
    int handle() const { return mHandle; }

  private:
    int mHandle;
    std::string mSoundId;
    double mVolume;
};

using SoundChannelPtr = std::shared_ptr<SoundChannel>;

}  // namespace platform
