#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound/SoundChannel.hpp"
#include "util/Singleton.hpp"

/// The one owner of the game's sound: effects on demand, the two common interface sounds,
/// and the background music, remembering the tracks started since the last stop so that the
/// music switch and resuming the app can start them again. The music and effects switches
/// (1 on, 0 off) are kept in the option file.
///
/// A track never sounds twice: starting it again, switching music on while it is on, or
/// resuming without a pause first all leave one channel per remembered track. A second pause
/// before the resume keeps the switch the player had.
class SoundMgr : public Singleton<SoundMgr> {
  public:
    // Music tracks.
    static constexpr const char* BGM_INTRO = "BGM_INTRO";
    static constexpr const char* BGM_BASE = "BGM_BASE";
    static constexpr const char* BGM_BOSS = "BGM_BOSS";
    static constexpr const char* BGM_VS = "BGM_VS";
    static constexpr const char* BGM_BATTLE0 = "BGM_BATTLE0";
    static constexpr const char* BGM_BATTLE1 = "BGM_BATTLE1";
    static constexpr const char* BGM_STAGE0 = "BGM_STAGE0";
    static constexpr const char* BGM_SELECT = "BGM_SELECT";

    // Effects.
    static constexpr const char* SOUND_BASE_BACK = "SOUND_BASE_BACK";
    static constexpr const char* SOUND_BASE_IN = "SOUND_BASE_IN";
    static constexpr const char* SOUND_BOSS_CLEAR = "SOUND_BOSS_CLEAR";
    static constexpr const char* SOUND_BOSS_WARN = "SOUND_BOSS_WARN";
    static constexpr const char* SOUND_BOX_SHAKE = "SOUND_BOX_SHAKE";
    static constexpr const char* SOUND_BUY = "SOUND_BUY";
    static constexpr const char* SOUND_CANCEL = "SOUND_CANCEL";
    static constexpr const char* SOUND_CHAR_SELECTED = "SOUND_CHAR_SELECTED";
    static constexpr const char* SOUND_CLICK = "SOUND_CLICK";
    static constexpr const char* SOUND_CLICK_S = "SOUND_CLICK_S";
    static constexpr const char* SOUND_CRI = "SOUND_CRI";
    static constexpr const char* SOUND_CRY_BRACHI_LONG_0 = "SOUND_CRY_BRACHI_LONG_0";
    static constexpr const char* SOUND_CRY_BRACHI_LONG_1 = "SOUND_CRY_BRACHI_LONG_1";
    static constexpr const char* SOUND_CRY_BRACHI_SHORT_0 = "SOUND_CRY_BRACHI_SHORT_0";
    static constexpr const char* SOUND_CRY_PTERA_LONG_0 = "SOUND_CRY_PTERA_LONG_0";
    static constexpr const char* SOUND_CRY_TYRANO_LONG_0 = "SOUND_CRY_TYRANO_LONG_0";
    static constexpr const char* SOUND_CRY_TYRANO_LONG_1 = "SOUND_CRY_TYRANO_LONG_1";
    static constexpr const char* SOUND_CRY_TYRANO_SHORT_0 = "SOUND_CRY_TYRANO_SHORT_0";
    static constexpr const char* SOUND_CRY_TYRANO_SHORT_1 = "SOUND_CRY_TYRANO_SHORT_1";
    static constexpr const char* SOUND_DEV_UPG = "SOUND_DEV_UPG";
    static constexpr const char* SOUND_DIE = "SOUND_DIE";
    static constexpr const char* SOUND_DUZI_WALK0 = "SOUND_DUZI_WALK0";
    static constexpr const char* SOUND_DRAW = "SOUND_DRAW";
    static constexpr const char* SOUND_D_ATT_0 = "SOUND_D_ATT_0";
    static constexpr const char* SOUND_D_ATT_1 = "SOUND_D_ATT_1";
    static constexpr const char* SOUND_D_ATT_3 = "SOUND_D_ATT_3";
    static constexpr const char* SOUND_D_CHARGE = "SOUND_D_CHARGE";
    static constexpr const char* SOUND_D_DASH = "SOUND_D_DASH";
    static constexpr const char* SOUND_D_DEF_DASH = "SOUND_D_DEF_DASH";
    static constexpr const char* SOUND_D_HIT = "SOUND_D_HIT";
    static constexpr const char* SOUND_D_LASER = "SOUND_D_LASER";
    static constexpr const char* SOUND_D_SLIDEOUT0 = "SOUND_D_SLIDEOUT0";
    static constexpr const char* SOUND_D_SLIDEOUT1 = "SOUND_D_SLIDEOUT1";
    static constexpr const char* SOUND_D_S_ATT = "SOUND_D_S_ATT";
    static constexpr const char* SOUND_EQP_INTER = "SOUND_EQP_INTER";
    static constexpr const char* SOUND_EQP_REMOVE = "SOUND_EQP_REMOVE";
    static constexpr const char* SOUND_GAMEOVER = "SOUND_GAMEOVER";
    static constexpr const char* SOUND_ICE0 = "SOUND_ICE0";
    static constexpr const char* SOUND_ICE1 = "SOUND_ICE1";
    static constexpr const char* SOUND_INTERLOAD = "SOUND_INTERLOAD";
    static constexpr const char* SOUND_LAND = "SOUND_LAND";
    static constexpr const char* SOUND_LASER_READY = "SOUND_LASER_READY";
    static constexpr const char* SOUND_LEVELUP = "SOUND_LEVELUP";
    static constexpr const char* SOUND_MISS_1 = "SOUND_MISS_1";
    static constexpr const char* SOUND_MISS_S_0 = "SOUND_MISS_S_0";
    static constexpr const char* SOUND_MISS_S_1 = "SOUND_MISS_S_1";
    static constexpr const char* SOUND_MOUNT1 = "SOUND_MOUNT1";
    static constexpr const char* SOUND_NUM_UP = "SOUND_NUM_UP";
    static constexpr const char* SOUND_POP_CLOSE = "SOUND_POP_CLOSE";
    static constexpr const char* SOUND_POP_OPEN = "SOUND_POP_OPEN";
    static constexpr const char* SOUND_POWERUP = "SOUND_POWERUP";
    static constexpr const char* SOUND_POWER_ON = "SOUND_POWER_ON";
    static constexpr const char* SOUND_POWER_READY = "SOUND_POWER_READY";
    static constexpr const char* SOUND_POWER_SHOOT = "SOUND_POWER_SHOOT";
    static constexpr const char* SOUND_READY_START = "SOUND_READY_START";
    static constexpr const char* SOUND_SELECT_EFF = "SOUND_SELECT_EFF";
    static constexpr const char* SOUND_SELL = "SOUND_SELL";
    static constexpr const char* SOUND_SHOP_INTER = "SOUND_SHOP_INTER";
    static constexpr const char* SOUND_STAGE_BTN = "SOUND_STAGE_BTN";
    static constexpr const char* SOUND_STAGE_OPEN = "SOUND_STAGE_OPEN";
    static constexpr const char* SOUND_STAR = "SOUND_STAR";
    static constexpr const char* SOUND_START = "SOUND_START";
    static constexpr const char* SOUND_SUPER_CANCEL = "SOUND_SUPER_CANCEL";
    static constexpr const char* SOUND_SUPER_ON = "SOUND_SUPER_ON";
    static constexpr const char* SOUND_TIER_UP = "SOUND_TIER_UP";
    static constexpr const char* SOUND_UPG = "SOUND_UPG";
    static constexpr const char* SOUND_UPG_END = "SOUND_UPG_END";
    static constexpr const char* SOUND_UP_EQP_CLICK = "SOUND_UP_EQP_CLICK";
    static constexpr const char* SOUND_UP_EQP_ING = "SOUND_UP_EQP_ING";
    static constexpr const char* SOUND_VS = "SOUND_VS";
    static constexpr const char* SOUND_WARN = "SOUND_WARN";
    static constexpr const char* SOUND_WATER_DROP = "SOUND_WATER_DROP";
    static constexpr const char* SOUND_WAVE_0 = "SOUND_WAVE_0";
    static constexpr const char* SOUND_WAVE_1 = "SOUND_WAVE_1";
    static constexpr const char* SOUND_WIND_0 = "SOUND_WIND_0";
    static constexpr const char* SOUND_WIND_1 = "SOUND_WIND_1";
    static constexpr const char* SOUND_WING = "SOUND_WING";

    /// Indexes of the common sounds.
    static constexpr int C_CLICK = 0;
    static constexpr int C_WARN = 1;
    /// Music runs for 99999 loops, which is endless in practice.
    static constexpr int MUSIC_LOOPS = 99999;

    static constexpr std::array<const char*, 8> MUSIC_IDS = {
        BGM_INTRO, BGM_BASE, BGM_BOSS, BGM_VS, BGM_BATTLE0, BGM_BATTLE1, BGM_STAGE0, BGM_SELECT};
    static const std::array<const char*, 77> EFFECT_IDS;

    SoundMgr();
    ~SoundMgr();

    /// Reads the switches from the option file (both on without one), forgets any music and
    /// loads the common sounds, the music tracks and the first effects.
    void init();

    /// Plays an effect `loops` times from `startMs`; none while effects are off (the sound is
    /// still loaded for later).
    platform::SoundChannelPtr playSound(const std::string& id, int loops = 1, double startMs = 0);
    /// Plays `C_CLICK` or `C_WARN` while effects are on; other indexes do nothing.
    void playCSound(int index, int loops = 1, double startMs = 0);
    /// Starts one of the eight tracks from its beginning (silently while music is off) and
    /// remembers it; other music keeps playing, and other ids are ignored.
    void playMusic(const std::string& id, int loops = MUSIC_LOOPS);
    /// Stops the music and forgets the tracks.
    void stopMusic();
    /// Stops every sound of the app and forgets the tracks.
    void stopAll();

    double sVolume() const { return mSVolume; }
    /// Effects on for 1, off for anything else; saved.
    void setSVolume(double value);
    double mVolume() const { return mMVolume; }
    /// Music on for 1 (the remembered tracks start again from the beginning if it was off),
    /// off for anything else (the music stops, the tracks stay remembered); saved.
    void setMVolume(double value);

    /// The app went to the background: the music stops and its switch is kept for the resume.
    void pauseSound();
    /// The app came back after a pause: the music switch returns and the remembered tracks
    /// start again from the beginning. Without a pause before it, nothing changes.
    void continueSound();

    /// Tracks started since the last stop, in order.
    const std::vector<std::string>& playingMusic() const { return mTracks; }
    /// The channel of each remembered track, in the same order; none for a track silenced by
    /// switching music off or by a pause.
    const std::vector<platform::SoundChannelPtr>& musicChannels() const { return mMusicChannels; }
    /// Effect ids loaded so far.
    const std::vector<std::string>& cachedSounds() const { return mEffectIds; }
    bool isPaused() const { return mPaused; }
    static bool isMusic(std::string_view id);

  private:
    void installOptionSource();
    void saveOptions();
    void cacheEffect(const std::string& id);
    void stopMusicChannels();
    void restartMusic();

    // Every music channel plays at the music switch's volume, so music off starts silent channels.
    double mMVolume = 1;
    double mSVolume = 1;
    double mSavedMVolume = 1;
    bool mPaused = false;
    std::vector<std::string> mEffectIds;
    std::vector<std::string> mTracks;
    std::vector<platform::SoundChannelPtr> mMusicChannels;
};
