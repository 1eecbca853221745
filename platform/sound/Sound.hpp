#pragma once

#include <memory>
#include <string>

#include "platform/sound/SoundChannel.hpp"

namespace platform {

class SoundBackend;
class RecordingSoundBackend;

/// The process's sound output (the phone runtime's Sound, SoundChannel and SoundMixer):
/// play an embedded sound by id, stop a channel, stop everything. The backend is the
/// audio device in the game and a recording log in tests and headless runs.
class Sound {
  public:
    static SoundBackend& backend();
    static void setBackend(std::unique_ptr<SoundBackend> backend);
    /// Installs a fresh recording backend and returns it.
    static RecordingSoundBackend& useRecording();

    /// Plays the sound `loops` times from `startMs` at a volume 0..1 (clamped) fixed for the
    /// channel. Always gives a channel; it is silent when the sound could not play.
    static SoundChannelPtr play(const std::string& soundId, int loops = 1, double startMs = 0,
                                double volume = 1);
    /// Stops every sound of the app, effects and music alike.
    static void stopAll();
    static bool preload(const std::string& soundId);

    /// Back to a fresh recording backend.
    static void resetForTests();
};

}  // namespace platform
