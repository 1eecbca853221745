/*
 * Runs the sound manager against a backend that records plays, stops and preloads, and reads the
 * outcome from that record and from the option file on disk. A test usually writes an option file
 * or relies on there being none, calls init, plays or switches something, then counts log entries
 * by sound id. Two things are told apart throughout: how often a sound was started, and how many
 * of those channels are still going. The manager is a single instance, so a test that wants a
 * fresh run resets it and calls init again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameTestEnv.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/base/Log.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "platform/sound/RecordingSoundBackend.hpp"
#include "platform/sound/Sound.hpp"

using Entry = platform::RecordingSoundBackend::Entry;

namespace {

// Fixture that gives each test a new manager, a recording backend and a muted log. The helpers
// answer questions about the backend's log, so the tests need not walk it themselves.
class SoundMgrTest : public GameTestEnv {
  protected:
    // The recording backend is put in place before a test first asks for the manager, so init
    // already preloads into it. The empty sink swallows log lines until TearDown hands back the
    // default.
    void SetUp() override {
        GameTestEnv::SetUp();
        SoundMgr::resetInstance();
        mRec = &platform::Sound::useRecording();
        platform::Log::setSink([](const std::string&, const std::string&) {});
    }
    // Undoes SetUp with the manager first, so it is dropped before the backend it played through
    // is reset.
    void TearDown() override {
        SoundMgr::resetInstance();
        platform::Sound::resetForTests();
        platform::Log::setSink(nullptr);
        platform::Log::resetOnce();
        GameTestEnv::TearDown();
    }

    static SoundMgr& mgr() { return SoundMgr::getInstance(); }
    platform::RecordingSoundBackend& rec() { return *mRec; }

    // Channels of a sound still playing, loud or silent.
    int playing(const std::string& id) {
        // The log keeps the entries of plays that have ended, so each one's channel is asked
        // whether it still runs. Two running channels of one id count as 2, which is how a doubled
        // track shows up.
        int count = 0;
        for (const auto& e : rec().log())
            if (e.kind == Entry::Kind::PLAY && e.soundId == id && rec().isPlaying(e.channel)) ++count;
        return count;
    }
    // Judges loudness by the volume noted when the play began. A track started with music off has
    // volume 0 there, so it counts in playing() but not here.
    int audible(const std::string& id) {
        int count = 0;
        for (const auto& e : rec().log())
            if (e.kind == Entry::Kind::PLAY && e.soundId == id && e.volume > 0 && rec().isPlaying(e.channel))
                ++count;
        return count;
    }
    // Walks to the end of the log so that the latest match wins. The result is null if the sound
    // was never played, and it points into the log, so the tests read it straight away and after a
    // play they know took place.
    const Entry* lastPlay(const std::string& id) {
        const Entry* found = nullptr;
        for (const auto& e : rec().log())
            if (e.kind == Entry::Kind::PLAY && e.soundId == id) found = &e;
        return found;
    }
    // Adds a true comparison as 1, and counts plays whose channel has since ended. Together with
    // playing() this tells a restart (2 plays, 1 running) from a track left alone (1 play, 1
    // running).
    int plays(const std::string& id) {
        int count = 0;
        for (const auto& e : rec().log()) count += e.kind == Entry::Kind::PLAY && e.soundId == id;
        return count;
    }

    // Returns void because a fatal gtest assertion needs it. A failed write ends this helper, not
    // the calling test.
    void writeOptions(platform::ObjectRecord record) {
        ASSERT_TRUE(platform::ObjectFile::write(storagePath(SaveMgr::FILE_OPTION), record));
    }
    // Gives the saved pair as sound first, music second. A value that is missing or not a number
    // turns into -1, which no test expects, so it cannot pass for a switch that is off.
    std::pair<double, double> savedSwitches() {
        auto record = SaveMgr::getInstance().loadOptionLocal();
        EXPECT_TRUE(record);
        if (!record) return {-1, -1};
        return {platform::numberOf(*record, "sound").value_or(-1),
                platform::numberOf(*record, "music").value_or(-1)};
    }
    // Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives
    // an empty string.
    std::string fileBytes(std::string_view name) {
        std::ifstream in(storagePath(name), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

  private:
    // Not owned: it is the address of the backend that useRecording returns, set anew in each
    // SetUp.
    platform::RecordingSoundBackend* mRec = nullptr;
};

// Without an option file both switches start on, and reading them must not create the file. The
// music tracks and SOUND_WARN are preloaded too, yet cachedSounds lists just the two ids below.
TEST_F(SoundMgrTest, InitReadsTheSwitchesAndLoadsTheSounds) {
    mgr().init();
    EXPECT_EQ(mgr().mVolume(), 1);
    EXPECT_EQ(mgr().sVolume(), 1);
    EXPECT_EQ(mgr().cachedSounds(), (std::vector<std::string>{"SOUND_CLICK", "SOUND_POP_OPEN"}));
    const auto& loaded = rec().preloaded();
    for (const char* id : SoundMgr::MUSIC_IDS)
        EXPECT_NE(std::find(loaded.begin(), loaded.end(), id), loaded.end()) << id;
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "SOUND_WARN"), loaded.end());
    EXPECT_TRUE(rec().played().empty());
    EXPECT_FALSE(storedFile(SaveMgr::FILE_OPTION));
}

// A stored switch counts as on when it is the number 1, whether kept as an integer or a double.
TEST_F(SoundMgrTest, StoredSwitchesOtherThanOneAreOff) {
    struct Case {
        platform::ObjectRecord record;
        double sound, music;
    };
    // The pairs cover near misses: 2.0 is off, and so are the text "1" and the boolean true. The
    // empty record gives 0 for both, unlike a missing file, which leaves both on.
    const Case cases[] = {
        {{{"sound", std::int64_t(1)}, {"music", std::int64_t(0)}}, 1, 0},
        {{{"sound", std::int64_t(0)}, {"music", std::int64_t(1)}}, 0, 1},
        {{{"sound", 1.0}, {"music", 2.0}}, 1, 0},
        {{{"sound", std::string("1")}, {"music", true}}, 0, 0},
        {{}, 0, 0},
    };
    for (const auto& c : cases) {
        writeOptions(c.record);
        // The switches are read in init, so each record needs a new manager to take effect.
        SoundMgr::resetInstance();
        mgr().init();
        EXPECT_EQ(mgr().sVolume(), c.sound);
        EXPECT_EQ(mgr().mVolume(), c.music);
    }
}

// Each setter saves both switches, so changing one must carry the other's present value along:
// after sound 0 the file holds (0, 1), and after music 0 it holds (0, 0).
TEST_F(SoundMgrTest, SwitchesAreSavedAndComeBackNextRun) {
    mgr().init();
    mgr().setSVolume(0);
    EXPECT_EQ(savedSwitches(), std::make_pair(0.0, 1.0));
    mgr().setMVolume(0);
    EXPECT_EQ(savedSwitches(), std::make_pair(0.0, 0.0));
    mgr().setSVolume(1);
    EXPECT_EQ(savedSwitches(), std::make_pair(1.0, 0.0));
    mgr().setSVolume(0.5);  // only exactly 1 is on
    EXPECT_EQ(mgr().sVolume(), 0);

    // Both managers are dropped so that the values can come from the file alone. The 0.5 set above
    // was stored as 0, so sound comes back off.
    SoundMgr::resetInstance();
    SaveMgr::resetInstance();
    mgr().init();
    EXPECT_EQ(mgr().sVolume(), 0);
    EXPECT_EQ(mgr().mVolume(), 0);
}

TEST_F(SoundMgrTest, EffectsPlayOnlyWhileOnAndAreLoadedOnFirstUse) {
    mgr().init();
    // This id is not among the sounds cached by init, so the call has to load it before playing.
    auto channel = mgr().playSound(SoundMgr::SOUND_NUM_UP, 5);
    ASSERT_TRUE(channel);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(lastPlay("SOUND_NUM_UP")->loops, 5);
    mgr().playSound(SoundMgr::SOUND_STAGE_OPEN, 1, 1000);
    EXPECT_EQ(lastPlay("SOUND_STAGE_OPEN")->startMs, 1000);
    EXPECT_EQ(lastPlay("SOUND_STAGE_OPEN")->volume, 1);

    mgr().setSVolume(0);
    // With the switch off the call returns null and starts nothing, but the sound is still loaded
    // and appears in the cached list.
    EXPECT_EQ(mgr().playSound(SoundMgr::SOUND_UP_EQP_ING, 9999), nullptr);
    EXPECT_EQ(plays("SOUND_UP_EQP_ING"), 0);
    const auto& cached = mgr().cachedSounds();
    EXPECT_NE(std::find(cached.begin(), cached.end(), "SOUND_UP_EQP_ING"), cached.end());
    // The indexed call obeys the same switch as playSound.
    mgr().playCSound(SoundMgr::C_WARN);
    EXPECT_EQ(plays("SOUND_WARN"), 0);

    mgr().setSVolume(1);
    EXPECT_TRUE(mgr().playSound(SoundMgr::SOUND_UP_EQP_ING, 9999));
    EXPECT_EQ(lastPlay("SOUND_UP_EQP_ING")->loops, 9999);
    EXPECT_EQ(std::count(cached.begin(), cached.end(), "SOUND_UP_EQP_ING"), 1);
}

// The indexes 2 and -1 lie just outside the two common sounds and are ignored without a play. The
// further arguments are the loop count and the start position in milliseconds.
TEST_F(SoundMgrTest, CommonSoundsByIndex) {
    mgr().init();
    mgr().playCSound(SoundMgr::C_CLICK);
    mgr().playCSound(SoundMgr::C_WARN, 2, 50);
    mgr().playCSound(2);
    mgr().playCSound(-1);
    EXPECT_EQ(rec().played(), (std::vector<std::string>{"SOUND_CLICK", "SOUND_WARN"}));
    EXPECT_EQ(lastPlay("SOUND_WARN")->loops, 2);
    EXPECT_EQ(lastPlay("SOUND_WARN")->startMs, 50);
}

// SOUND_CLICK is a real sound but not a music track, and BGM_NONE is no known id; both are turned
// away and neither enters the list. The list keeps the order in which tracks were started.
TEST_F(SoundMgrTest, MusicTracksAreRememberedAndOtherIdsIgnored) {
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_VS);
    mgr().playMusic(SoundMgr::BGM_BATTLE1);  // no stop between: both play
    mgr().playMusic(SoundMgr::SOUND_CLICK);
    mgr().playMusic("BGM_NONE");
    EXPECT_EQ(mgr().playingMusic(), (std::vector<std::string>{"BGM_VS", "BGM_BATTLE1"}));
    EXPECT_EQ(audible("BGM_VS"), 1);
    EXPECT_EQ(audible("BGM_BATTLE1"), 1);
    EXPECT_EQ(lastPlay("BGM_VS")->loops, 99999);
    EXPECT_EQ(lastPlay("BGM_VS")->startMs, 0);
    EXPECT_EQ(plays("SOUND_CLICK"), 0);

    // Stopping empties the list as well as ending the channels, so a later switch has nothing to
    // bring back.
    mgr().stopMusic();
    EXPECT_TRUE(mgr().playingMusic().empty());
    EXPECT_EQ(playing("BGM_VS") + playing("BGM_BATTLE1"), 0);
}

// With music off a track still gets a channel, at volume 0, and is remembered. Switching on starts
// it again from 0 ms at full volume and ends the silent channel, which leaves one running.
TEST_F(SoundMgrTest, MusicOffPlaysSilentlyAndSwitchingOnStartsItFromTheBeginning) {
    writeOptions({{"sound", std::int64_t(1)}, {"music", std::int64_t(0)}});
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_BASE);
    EXPECT_EQ(lastPlay("BGM_BASE")->volume, 0);
    EXPECT_EQ(audible("BGM_BASE"), 0);

    mgr().setMVolume(1);
    EXPECT_EQ(audible("BGM_BASE"), 1);
    EXPECT_EQ(playing("BGM_BASE"), 1);  // the silent channel made way
    EXPECT_EQ(lastPlay("BGM_BASE")->startMs, 0);
    EXPECT_EQ(lastPlay("BGM_BASE")->loops, 99999);

    // Switching off ends the channel entirely instead of turning it down, but the track stays in
    // the list. That list is what the next switch-on starts from.
    mgr().setMVolume(0);
    EXPECT_EQ(playing("BGM_BASE"), 0);
    EXPECT_EQ(mgr().playingMusic(), std::vector<std::string>{"BGM_BASE"});
    mgr().setMVolume(1);
    EXPECT_EQ(audible("BGM_BASE"), 1);
}

TEST_F(SoundMgrTest, StopAllForgetsTheTracks) {
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_STAGE0);
    mgr().playSound(SoundMgr::SOUND_STAR);
    mgr().stopAll();
    EXPECT_EQ(rec().log().back().kind, Entry::Kind::STOP_ALL);
    EXPECT_TRUE(rec().playingIds().empty());
    // Going off and on would restart any track still remembered. The play count staying at 1 shows
    // that stopAll cleared the list.
    mgr().setMVolume(0);
    mgr().setMVolume(1);
    EXPECT_TRUE(rec().playingIds().empty());
    EXPECT_EQ(plays("BGM_STAGE0"), 1);
}

TEST_F(SoundMgrTest, PauseAndResumeRestartTheMusicWithoutTouchingTheFile) {
    mgr().init();
    // init alone writes no option file. Setting the switch saves one, so the comparison at the end
    // is between real contents and not two empty strings.
    mgr().setMVolume(1);
    const std::string before = fileBytes(SaveMgr::FILE_OPTION);
    mgr().playMusic(SoundMgr::BGM_BASE);
    auto effect = mgr().playSound(SoundMgr::SOUND_WIND_0, 3);

    // A pause sets the music volume to 0 and ends the music channels but keeps the track list, and
    // it saves nothing. The resume is therefore a second play from the beginning.
    mgr().pauseSound();
    EXPECT_EQ(mgr().mVolume(), 0);
    EXPECT_EQ(playing("BGM_BASE"), 0);
    EXPECT_TRUE(effect->isPlaying());  // effects are left to end by themselves
    EXPECT_EQ(mgr().playingMusic(), std::vector<std::string>{"BGM_BASE"});

    mgr().continueSound();
    EXPECT_EQ(mgr().mVolume(), 1);
    EXPECT_EQ(audible("BGM_BASE"), 1);
    EXPECT_EQ(plays("BGM_BASE"), 2);
    EXPECT_EQ(lastPlay("BGM_BASE")->startMs, 0);
    EXPECT_EQ(fileBytes(SaveMgr::FILE_OPTION), before);
}

// The resume gives back the switch as it was before the pause, here 0. The track returns on a
// silent channel: running 1, audible 0.
TEST_F(SoundMgrTest, PauseWithMusicOffResumesSilently) {
    writeOptions({{"sound", std::int64_t(1)}, {"music", std::int64_t(0)}});
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_SELECT);
    mgr().pauseSound();
    mgr().continueSound();
    EXPECT_EQ(mgr().mVolume(), 0);
    EXPECT_EQ(audible("BGM_SELECT"), 0);
    EXPECT_EQ(playing("BGM_SELECT"), 1);
}

// ---- music is never started twice ----

TEST_F(SoundMgrTest, AResumeWithoutAPauseAddsNoSecondChannel) {
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_BASE);
    // With no pause to end, a resume must leave the running channel alone, so the play count stays
    // at 1.
    mgr().continueSound();
    mgr().continueSound();
    EXPECT_EQ(playing("BGM_BASE"), 1);
    EXPECT_EQ(plays("BGM_BASE"), 1);
    EXPECT_EQ(mgr().mVolume(), 1);

    // A pause with two resumes: only the first one starts the music.
    mgr().pauseSound();
    mgr().continueSound();
    mgr().continueSound();
    EXPECT_EQ(playing("BGM_BASE"), 1);
}

// Setting the switch to the value it already has restarts no track, but the file is still written,
// as the last check shows.
TEST_F(SoundMgrTest, SwitchingMusicOnWhileOnAddsNoSecondChannel) {
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_VS);
    mgr().playMusic(SoundMgr::BGM_BATTLE0);
    mgr().setMVolume(1);
    mgr().setMVolume(1);
    EXPECT_EQ(playing("BGM_VS"), 1);
    EXPECT_EQ(playing("BGM_BATTLE0"), 1);
    EXPECT_EQ(plays("BGM_VS"), 1);
    EXPECT_EQ(savedSwitches(), std::make_pair(1.0, 1.0));
}

// One track holds one channel at most, while two different tracks may sound together. The second
// start ends the first channel, giving 2 plays, 1 running and a single list entry.
TEST_F(SoundMgrTest, StartingAPlayingTrackAgainReplacesItsChannel) {
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_INTRO);
    mgr().playMusic(SoundMgr::BGM_INTRO);
    EXPECT_EQ(playing("BGM_INTRO"), 1);
    EXPECT_EQ(plays("BGM_INTRO"), 2);  // from the beginning again
    EXPECT_EQ(mgr().playingMusic(), std::vector<std::string>{"BGM_INTRO"});
    EXPECT_EQ(mgr().musicChannels().size(), 1u);
}

TEST_F(SoundMgrTest, TwoPausesInARowKeepTheMusicSwitch) {
    mgr().init();
    mgr().playMusic(SoundMgr::BGM_BASE);
    mgr().pauseSound();
    // By now the volume is already 0. If this pause took that as the value to restore, the resume
    // below would leave the music silent.
    mgr().pauseSound();
    mgr().continueSound();
    EXPECT_EQ(mgr().mVolume(), 1);
    EXPECT_EQ(audible("BGM_BASE"), 1);
    EXPECT_EQ(playing("BGM_BASE"), 1);
}

// While paused the volume in use is 0, yet the save must write the player's own choice of 1.
// Otherwise the next run would begin with music off.
TEST_F(SoundMgrTest, TheFileKeepsThePlayersMusicSwitchWhilePaused) {
    mgr().init();
    mgr().pauseSound();
    mgr().setSVolume(0);  // saving while the music is silenced by the pause
    EXPECT_EQ(savedSwitches(), std::make_pair(0.0, 1.0));
}

TEST_F(SoundMgrTest, TheOneInstanceGuard) {
    // The instance has to exist first, since the constructor refuses by throwing once there is
    // one.
    SoundMgr& first = SoundMgr::getInstance();
    EXPECT_EQ(&SoundMgr::getInstance(), &first);
    try {
        SoundMgr second;
        FAIL() << "a second sound manager was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "인스턴스 생성 오류");
    }
}

}  // namespace
