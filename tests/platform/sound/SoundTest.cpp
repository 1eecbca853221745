/*
 * Exercises sound at two levels: the static Sound calls over a recording backend, and the mixer
 * and silent backends driven directly through integer handles. The fixture switches Sound to
 * recording before a test and resets it afterwards, because that choice is shared by the whole
 * process. Its tests then compare the channels they get with the entries in the log. The mixer
 * test writes its own wave file and skips itself when no audio device opens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <thread>

#include "platform/base/Log.hpp"
#include "platform/runtime/TempFolder.hpp"
#include "platform/sound/MixerSoundBackend.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/SilentSoundBackend.hpp"
#include "platform/sound/Sound.hpp"

using platform::RecordingSoundBackend;
using platform::Sound;
using Kind = RecordingSoundBackend::Entry::Kind;

namespace {

class SoundTest : public ::testing::Test {
  protected:
    // The fixture does not own the backend; the pointer is for use only until TearDown resets
    // Sound.
    void SetUp() override { log = &Sound::useRecording(); }
    void TearDown() override { Sound::resetForTests(); }
    RecordingSoundBackend* log = nullptr;
};

TEST_F(SoundTest, TheLogKeepsEveryPlayWithItsArguments) {
    struct Case {
        const char* id;
        int loops;
        double startMs;
        double volume;
    };
    // The huge loop counts must arrive unchanged, and a volume of 0 must still count as playing.
    const Case cases[] = {
        {"SOUND_CLICK", 1, 0, 1},         {"SOUND_NUM_UP", 3, 0, 1}, {"SOUND_NUM_UP", 5, 0, 1},
        {"SOUND_UP_EQP_ING", 9999, 0, 1}, {"BGM_BASE", 99999, 0, 0}, {"SOUND_STAGE_OPEN", 1, 1000, 1},
        {"SOUND_WING", 1, 700, 0.5},
    };
    for (const auto& c : cases) {
        auto channel = Sound::play(c.id, c.loops, c.startMs, c.volume);
        EXPECT_TRUE(channel->isPlaying()) << c.id;
        EXPECT_EQ(channel->volume(), c.volume);
    }
    // Fatal on purpose, as the loop below indexes the log by case number.
    ASSERT_EQ(log->log().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& e = log->log()[i];
        EXPECT_EQ(e.kind, Kind::PLAY);
        EXPECT_EQ(e.soundId, cases[i].id);
        EXPECT_EQ(e.loops, cases[i].loops);
        EXPECT_EQ(e.startMs, cases[i].startMs);
        EXPECT_EQ(e.volume, cases[i].volume);
    }
}

TEST_F(SoundTest, AChannelStopsOnceAndStopAllStopsEverything) {
    auto ing = Sound::play("SOUND_UP_EQP_ING", 9999);
    auto music = Sound::play("BGM_BASE", 99999);
    ing->stop();
    // The second stop must add no entry, otherwise the count of 4 below would be off.
    ing->stop();
    EXPECT_FALSE(ing->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(log->playingIds(), std::vector<std::string>{"BGM_BASE"});
    Sound::stopAll();
    EXPECT_FALSE(music->isPlaying());
    music->stop();  // already stopped by stop-all: nothing more is logged
    // Two plays, one stop and one stop-all, so the stop sits at index 2 and the stop-all at index
    // 3.
    ASSERT_EQ(log->log().size(), 4u);
    EXPECT_EQ(log->log()[2].kind, Kind::STOP);
    EXPECT_EQ(log->log()[2].soundId, "SOUND_UP_EQP_ING");
    EXPECT_EQ(log->log()[3].kind, Kind::STOP_ALL);
}

TEST_F(SoundTest, ArgumentsAreKeptInRangeAndAMissingSoundGivesASilentChannel) {
    // Each argument is outside its range: 0 loops becomes 1, a start of -5 becomes 0 and a volume
    // of 3 becomes 1.
    Sound::play("SOUND_CLICK", 0, -5, 3);
    EXPECT_EQ(log->log().back().loops, 1);
    EXPECT_EQ(log->log().back().startMs, 0);
    EXPECT_EQ(log->log().back().volume, 1);
    log->setMissing({"SOUND_GONE"});
    auto silent = Sound::play("SOUND_GONE");
    // Callers get a channel even for a missing sound, so they can call stop on it without a null
    // check.
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->isPlaying());
    silent->stop();
    // The missing sound leaves no trace in the list of played sounds.
    EXPECT_EQ(log->played(), std::vector<std::string>{"SOUND_CLICK"});
}

// A short 16-bit mono tone, so the mixer has something real to decode.
void writeWav(const std::filesystem::path& file, int sampleRate, int frames) {
    // Binary mode keeps the stream from translating bytes that look like line ends.
    std::ofstream out(file, std::ios::binary);
    // Writes the bytes in memory order, which on a little-endian machine is the order WAV uses.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // Mono 16-bit means 2 bytes a frame: 44100 frames make 88200 bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
    out.write("RIFF", 4);
    // Counts everything after this field: 4 bytes of WAVE, 24 of format chunk and 8 of data
    // header, then the samples. For 88200 data bytes that is 88236.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // Length of the format chunk. The fields after it are PCM, one channel, sample rate, bytes per
    // second, bytes per frame and bits per sample; they must agree with each other.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    // A square wave of 100 frames a period, 441 Hz at 44100. The cast turns -3000 into its two's
    // complement bits.
    for (int i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i % 100) < 50 ? 3000 : -3000));
}

TEST(MixerSoundBackend, PlaysStopsAndHonoursTheStartOffsetOnTheDummyDevice) {
    test::TempFolder folder;
    writeWav(folder.path() / "SOUND_CLICK.wav", 44100, 44100);  // one second
    std::vector<std::string> warnings;
    // The sink holds a reference to the local list, so it must be taken out on both ways out of
    // this test, the skip included.
    platform::Log::setSink([&](const std::string&, const std::string& m) { warnings.push_back(m); });
    {
        // The inner block destroys the mixer while the sink is still in place.
        platform::MixerSoundBackend mixer(platform::MixerSoundBackend::folderResolver(folder.path()));
        if (!mixer.isOpen()) {
            platform::Log::setSink(nullptr);
            GTEST_SKIP() << "no audio device, not even the dummy one";
        }
        EXPECT_TRUE(mixer.preload("SOUND_CLICK"));
        // Looped many times so that it is still playing when it is checked and stopped.
        int looping = mixer.play("SOUND_CLICK", 9999, 0, 1);
        ASSERT_GT(looping, 0);
        EXPECT_TRUE(mixer.isPlaying(looping));
        int late = mixer.play("SOUND_CLICK", 1, 500, 0.5);
        EXPECT_GT(late, 0);
        // The file lasts 1000 ms, so 5000 ms is past its end; a handle of 0 means nothing was
        // started.
        EXPECT_EQ(mixer.play("SOUND_CLICK", 1, 5000, 1), 0) << "an offset past the end plays nothing";
        mixer.stop(looping);
        EXPECT_FALSE(mixer.isPlaying(looping));
        // The stopped handle's mixer channel may be reused; the old handle must not stop the new sound.
        int next = mixer.play("SOUND_CLICK", 9999, 0, 1);
        mixer.stop(looping);
        EXPECT_TRUE(mixer.isPlaying(next));
        mixer.stopAll();
        EXPECT_FALSE(mixer.isPlaying(next));
        EXPECT_FALSE(mixer.preload("SOUND_MISSING"));
        // With the preload above, this makes three attempts at the missing sound, for which one
        // warning is expected below.
        EXPECT_EQ(mixer.play("SOUND_MISSING", 1, 0, 1), 0);
        EXPECT_EQ(mixer.play("SOUND_MISSING", 1, 0, 1), 0);
    }
    platform::Log::setSink(nullptr);
    platform::Log::resetOnce();
    EXPECT_EQ(
        std::count_if(warnings.begin(), warnings.end(),
                      [](const std::string& m) { return m.find("SOUND_MISSING") != std::string::npos; }),
        1)
        << "a missing sound is reported once";
}

TEST(SilentSoundBackend, EverySoundEndsAtOnceAndNothingIsKept) {
    platform::SilentSoundBackend silent;
    EXPECT_TRUE(silent.preload("bgm_title"));
    int first = silent.play("bgm_title", 999, 0, 1);
    EXPECT_GT(first, 0);
    EXPECT_FALSE(silent.isPlaying(first));
    // A long run: channels stay positive and the backend keeps no record of them.
    int last = first;
    for (int i = 0; i < 100000; ++i) last = silent.play("hit", 1, 0, 0.5);
    // Handles keep growing over 100000 plays and do not start again from the first.
    EXPECT_GT(last, first);
    silent.stop(last);
    silent.stopAll();
    EXPECT_FALSE(silent.isPlaying(last));
}

}  // namespace
