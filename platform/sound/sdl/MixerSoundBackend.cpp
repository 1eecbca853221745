/*
 * Plays sounds through SDL2_mixer, keeping each decoded sound for the life of the backend. play
 * fetches the whole sound from the cache, takes a tail of it when the start is part-way in, starts
 * it on a free mixer channel and records a new handle as that channel's owner. stop and isPlaying
 * go from the handle back to the channel through that table, so a handle whose channel has been
 * taken over finds nothing. When the device does not open, play returns 0 and preload false.
 */
#include "platform/sound/MixerSoundBackend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <system_error>
#include <vector>

#include "platform/base/Log.hpp"

namespace platform {

namespace {

// Standard error goes to /dev/null while it lives.
class QuietStderr {
  public:
    QuietStderr() {
        // Text already buffered belongs to the real stderr, so it is written out before the
        // switch.
        std::fflush(stderr);
        mSaved = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (mSaved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() { restore(); }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

    void restore() {
        if (mSaved < 0) return;
        // Flushed while still redirected, so leftover library output goes to /dev/null too.
        std::fflush(stderr);
        ::dup2(mSaved, STDERR_FILENO);
        ::close(mSaved);
        // Makes a second call do nothing, so the destructor can follow an early restore.
        mSaved = -1;
    }

  private:
    int mSaved = -1;
};

}  // namespace

struct MixerSoundBackend::Impl {
    Resolver resolver;
    bool open = false;
    int frequency = 0;
    int bytesPerFrame = 0;
    std::map<std::string, Mix_Chunk*> chunks;  // null: missing sound
    // Chunks that start part-way into a sound; they point into the whole sound's samples.
    std::map<std::pair<std::string, std::uint32_t>, Mix_Chunk*> tails;
    // The handle that owns each mixer channel now. Mixer channels are reused, so a
    // handle is only honoured while its channel still belongs to it.
    std::vector<int> owner;
    // Starts at 1 because 0 means both "nothing plays" and an unowned channel.
    int nextHandle = 1;

    Mix_Chunk* chunk(const std::string& id) {
        auto it = chunks.find(id);
        // A stored null counts as found, so a sound that failed to load is not tried again.
        if (it != chunks.end()) return it->second;
        Mix_Chunk* loaded = nullptr;
        std::filesystem::path file = resolver ? resolver(id) : std::filesystem::path();
        if (!file.empty()) loaded = Mix_LoadWAV(file.string().c_str());
        if (!loaded) Log::warnOnce("sound:" + id, "sound " + id + " cannot be loaded: " + Mix_GetError());
        chunks.emplace(id, loaded);
        return loaded;
    }

    // Gives the sound from startMs on as a chunk of its own, so that repeats also begin at startMs
    // and not at the beginning of the sound.
    Mix_Chunk* from(const std::string& id, Mix_Chunk* whole, double startMs) {
        if (startMs <= 0 || bytesPerFrame == 0) return whole;
        // Rounding down to whole frames keeps samples and left/right channels aligned. At 44100 Hz
        // and 4 bytes per frame, 500 ms is frame 22050, byte offset 88200.
        double frames = std::floor(startMs * frequency / 1000.0);
        double offset = frames * bytesPerFrame;
        // A start at or past the end leaves nothing to play; play turns the null into 0.
        if (offset >= whole->alen) return nullptr;
        auto key = std::make_pair(id, static_cast<std::uint32_t>(offset));
        auto it = tails.find(key);
        if (it != tails.end()) return it->second;
        // The samples are shared, not copied, so the whole chunk must outlive its tails.
        Mix_Chunk* tail = Mix_QuickLoad_RAW(whole->abuf + key.second, whole->alen - key.second);
        if (tail) tail->volume = whole->volume;
        tails.emplace(key, tail);
        return tail;
    }

    // An owner entry stays after its sound runs out, so a channel found here may already be quiet;
    // isPlaying therefore asks the mixer as well.
    int channelOf(int handle) const {
        for (std::size_t c = 0; c < owner.size(); ++c) {
            if (owner[c] == handle) return static_cast<int>(c);
        }
        return -1;
    }
};

MixerSoundBackend::MixerSoundBackend(Resolver resolver, int channels) : mImpl(std::make_unique<Impl>()) {
    mImpl->resolver = std::move(resolver);
    {
        // The sound libraries below SDL print their own complaints about every missing
        // device; the one line below says all of it.
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            // Standard error must be back before the warning, or a log that writes there would
            // lose it.
            quiet.restore();
            Log::warn(std::string("no audio device (") + SDL_GetError() + "): the game plays silently");
            return;
        }
        Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            quiet.restore();
            Log::warn(std::string("no audio device (") + Mix_GetError() + "): the game plays silently");
            // Undone here because the destructor returns early when open is false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
    }
    mImpl->open = true;
    Uint16 format = 0;
    int outChannels = 0;
    // Loaded chunks are converted to the device's format, so the byte offsets in from() depend on
    // these values. For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes.
    Mix_QuerySpec(&mImpl->frequency, &format, &outChannels);
    mImpl->bytesPerFrame = (SDL_AUDIO_BITSIZE(format) / 8) * outChannels;
    int allocated = Mix_AllocateChannels(channels);
    mImpl->owner.assign(static_cast<std::size_t>(allocated), 0);
}

MixerSoundBackend::~MixerSoundBackend() {
    if (!mImpl->open) return;
    Mix_HaltChannel(-1);
    // Tails point into the samples of the whole chunks, so they are freed first.
    for (auto& [key, tail] : mImpl->tails) {
        if (tail) Mix_FreeChunk(tail);
    }
    for (auto& [id, whole] : mImpl->chunks) {
        if (whole) Mix_FreeChunk(whole);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSoundBackend::isOpen() const {
    return mImpl->open;
}

int MixerSoundBackend::play(const std::string& soundId, int loops, double startMs, double volume) {
    if (!mImpl->open) return 0;
    Mix_Chunk* whole = mImpl->chunk(soundId);
    if (!whole) return 0;
    Mix_Chunk* chunk = mImpl->from(soundId, whole, startMs);
    if (!chunk) return 0;
    // The mixer counts repeats after the first play; we count plays.
    int channel = Mix_PlayChannel(-1, chunk, std::max(loops, 1) - 1);
    if (channel < 0) {
        Log::warnOnce("sound:channels", std::string("no free sound channel: ") + Mix_GetError());
        return 0;
    }
    // Mixer channels keep their volume between sounds, so it is set on every play. A volume of 0.5
    // becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
    if (static_cast<std::size_t>(channel) >= mImpl->owner.size()) mImpl->owner.resize(channel + 1, 0);
    int handle = mImpl->nextHandle++;
    // Overwriting the entry retires the handle of the sound that used this channel before.
    mImpl->owner[static_cast<std::size_t>(channel)] = handle;
    return handle;
}

void MixerSoundBackend::stop(int handle) {
    int channel = mImpl->channelOf(handle);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    mImpl->owner[static_cast<std::size_t>(channel)] = 0;
}

void MixerSoundBackend::stopAll() {
    if (!mImpl->open) return;
    Mix_HaltChannel(-1);
    std::fill(mImpl->owner.begin(), mImpl->owner.end(), 0);
}

bool MixerSoundBackend::isPlaying(int handle) const {
    // Handle 0 would match an unowned channel, so it is ruled out before the lookup.
    int channel = handle > 0 ? mImpl->channelOf(handle) : -1;
    return channel >= 0 && Mix_Playing(channel) != 0;
}

bool MixerSoundBackend::preload(const std::string& soundId) {
    return mImpl->open && mImpl->chunk(soundId) != nullptr;
}

MixerSoundBackend::Resolver MixerSoundBackend::folderResolver(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& id) -> std::filesystem::path {
        // With an error code, a path that cannot be examined counts as no file instead of
        // throwing.
        std::error_code ec;
        for (const char* ext : {".ogg", ".wav", ".mp3"}) {
            std::filesystem::path candidate = folder / (id + ext);
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
        return {};
    };
}

}  // namespace platform
