#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/sound/SoundBackend.hpp"

namespace platform {

/// Plays sounds on the audio device through SDL2_mixer. Every sound is decoded into memory
/// on first use and kept, so music and effects alike play on mixer channels and several
/// tracks can sound at once. A sound whose file is missing is reported once and stays silent.
class MixerSoundBackend : public SoundBackend {
  public:
    /// Finds the file of a sound id (empty path: no such sound).
    using Resolver = std::function<std::filesystem::path(const std::string& soundId)>;

    explicit MixerSoundBackend(Resolver resolver, int channels = 32);
    ~MixerSoundBackend() override;
    MixerSoundBackend(const MixerSoundBackend&) = delete;
    MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

    /// False when the audio device could not be opened; then nothing plays.
    bool isOpen() const;

    int play(const std::string& soundId, int loops, double startMs, double volume) override;
    void stop(int channel) override;
    void stopAll() override;
    bool isPlaying(int channel) const override;
    bool preload(const std::string& soundId) override;

    /// Looks for "<folder>/<id>" with .ogg, .wav or .mp3.
    static Resolver folderResolver(std::filesystem::path folder);

  private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace platform
