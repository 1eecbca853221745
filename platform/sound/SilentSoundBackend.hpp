#pragma once

#include <string>

#include "platform/sound/SoundBackend.hpp"

namespace platform {

/// Plays nothing and keeps nothing: every sound ends the moment it starts. Headless runs and
/// a machine without an audio device use it, however long they run.
class SilentSoundBackend : public SoundBackend {
  public:
    int play(const std::string& soundId, int loops, double startMs, double volume) override;
    void stop(int) override {}
    void stopAll() override {}
    bool isPlaying(int) const override { return false; }
    bool preload(const std::string&) override { return true; }

  private:
    int mNextChannel = 0;
};

}  // namespace platform
