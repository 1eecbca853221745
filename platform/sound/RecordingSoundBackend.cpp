/*
 * Stands in for an audio device by logging starts and stops and keeping the set of channels that
 * count as playing. Channel numbers rise from 1, and stop, stopAll and finish take them out of the
 * set. The list pairing channels with ids only grows, so clearing the log does not affect it.
 */
#include "platform/sound/RecordingSoundBackend.hpp"

namespace platform {

int RecordingSoundBackend::play(const std::string& soundId, int loops, double startMs, double volume) {
    // A missing sound leaves no log entry and uses up no channel number.
    if (mMissing.count(soundId)) return 0;
    int channel = mNextChannel++;
    mLog.push_back({Entry::Kind::PLAY, soundId, channel, loops, startMs, volume});
    mPlaying.insert(channel);
    mChannels.emplace_back(channel, soundId);
    return channel;
}

void RecordingSoundBackend::stop(int channel) {
    // Nothing is erased for a channel that is not playing, so a repeated stop is not logged.
    if (!mPlaying.erase(channel)) return;
    std::string id;
    for (const auto& [c, sid] : mChannels) {
        if (c == channel) id = sid;
    }
    mLog.push_back({Entry::Kind::STOP, id, channel, 0, 0, 0});
}

void RecordingSoundBackend::stopAll() {
    mPlaying.clear();
    mLog.push_back({Entry::Kind::STOP_ALL, {}, 0, 0, 0, 0});
}

bool RecordingSoundBackend::preload(const std::string& soundId) {
    if (mMissing.count(soundId)) return false;
    mPreloaded.push_back(soundId);
    return true;
}

std::vector<std::string> RecordingSoundBackend::played() const {
    std::vector<std::string> ids;
    for (const Entry& e : mLog) {
        if (e.kind == Entry::Kind::PLAY) ids.push_back(e.soundId);
    }
    return ids;
}

std::vector<std::string> RecordingSoundBackend::playingIds() const {
    std::vector<std::string> ids;
    for (const auto& [channel, id] : mChannels) {
        if (mPlaying.count(channel)) ids.push_back(id);
    }
    return ids;
}

}  // namespace platform
