/*
 * Gives the process one sound output behind a replaceable backend. Sound::play brings its
 * arguments into range, hands them to the current backend and wraps the returned handle in a
 * SoundChannel, which goes back through Sound::backend() to stop or query it. A handle has meaning
 * only for the backend that gave it.
 */
#include "platform/sound/Sound.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/GlobalState.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"

namespace platform {

namespace {
// Built on first use, so it is ready even for calls made during static initialisation.
std::unique_ptr<SoundBackend>& soundSlot() {
    static std::unique_ptr<SoundBackend> backend;
    return backend;
}
}  // namespace

SoundBackend& Sound::backend() {
    // Until the app opens the audio device, sounds go to the log: a headless run never
    // needs an audio device.
    if (!soundSlot()) soundSlot() = std::make_unique<RecordingSoundBackend>();
    return *soundSlot();
}

void Sound::setBackend(std::unique_ptr<SoundBackend> backend) {
    soundSlot() = std::move(backend);
}

RecordingSoundBackend& Sound::useRecording() {
    auto recording = std::make_unique<RecordingSoundBackend>();
    // Taken before the move; it stays valid until another backend is installed.
    RecordingSoundBackend& ref = *recording;
    soundSlot() = std::move(recording);
    return ref;
}

SoundChannelPtr Sound::play(const std::string& soundId, int loops, double startMs, double volume) {
    // The negated test also turns NaN into 0, which volume < 0 would let through.
    if (!(volume >= 0)) volume = 0;
    volume = std::min(volume, 1.0);
    loops = std::max(loops, 1);
    if (!(startMs >= 0)) startMs = 0;
    int handle = backend().play(soundId, loops, startMs, volume);
    return std::make_shared<SoundChannel>(handle, soundId, volume);
}

void Sound::stopAll() {
    backend().stopAll();
}

bool Sound::preload(const std::string& soundId) {
    return backend().preload(soundId);
}

void Sound::resetForTests() {
    useRecording();
}

void SoundChannel::stop() {
    if (mHandle == 0) return;
    Sound::backend().stop(mHandle);
    mHandle = 0;
}

bool SoundChannel::isPlaying() const {
    return mHandle != 0 && Sound::backend().isPlaying(mHandle);
}

namespace {
// A fresh recording backend, as before the audio device opens.
const GlobalState::Registration SOUND_STATE{"Sound", GlobalState::Layer::SERVICES,
                                            [] { Sound::resetForTests(); }};
}  // namespace

}  // namespace platform
