/*
 * Plays effects and background music through Sound, under two on/off switches that SaveMgr loads
 * and stores. mTracks and mMusicChannels are parallel vectors: an index means the same track in
 * both, and the ids outlive their channels so that music can be started again. A pause sets the
 * music switch to 0 and keeps the player's value in mSavedMVolume, which is also what a save
 * writes meanwhile. The stored switches apply only once init has run.
 */
#include "manager/SoundMgr.hpp"

#include <algorithm>

#include "gameManager/SaveMgr.hpp"
#include "platform/base/Log.hpp"
#include "platform/runtime/ObjectFile.hpp"
#include "platform/sound/Sound.hpp"

using platform::Sound;
using platform::SoundChannelPtr;

// The ids that cacheEffect accepts without a warning. The size is fixed at 77, so removing an id
// without lowering it would leave a null pointer at the end, which the text comparison in isEffect
// cannot take.
const std::array<const char*, 77> SoundMgr::EFFECT_IDS = {
    SOUND_BASE_BACK,
    SOUND_BASE_IN,
    SOUND_BOSS_CLEAR,
    SOUND_BOSS_WARN,
    SOUND_BOX_SHAKE,
    SOUND_BUY,
    SOUND_CANCEL,
    SOUND_CHAR_SELECTED,
    SOUND_CLICK,
    SOUND_CLICK_S,
    SOUND_CRI,
    SOUND_CRY_BRACHI_LONG_0,
    SOUND_CRY_BRACHI_LONG_1,
    SOUND_CRY_BRACHI_SHORT_0,
    SOUND_CRY_PTERA_LONG_0,
    SOUND_CRY_TYRANO_LONG_0,
    SOUND_CRY_TYRANO_LONG_1,
    SOUND_CRY_TYRANO_SHORT_0,
    SOUND_CRY_TYRANO_SHORT_1,
    SOUND_DEV_UPG,
    SOUND_DIE,
    SOUND_DUZI_WALK0,
    SOUND_DRAW,
    SOUND_D_ATT_0,
    SOUND_D_ATT_1,
    SOUND_D_ATT_3,
    SOUND_D_CHARGE,
    SOUND_D_DASH,
    SOUND_D_DEF_DASH,
    SOUND_D_HIT,
    SOUND_D_LASER,
    SOUND_D_SLIDEOUT0,
    SOUND_D_SLIDEOUT1,
    SOUND_D_S_ATT,
    SOUND_EQP_INTER,
    SOUND_EQP_REMOVE,
    SOUND_GAMEOVER,
    SOUND_ICE0,
    SOUND_ICE1,
    SOUND_INTERLOAD,
    SOUND_LAND,
    SOUND_LASER_READY,
    SOUND_LEVELUP,
    SOUND_MISS_1,
    SOUND_MISS_S_0,
    SOUND_MISS_S_1,
    SOUND_MOUNT1,
    SOUND_NUM_UP,
    SOUND_POP_CLOSE,
    SOUND_POP_OPEN,
    SOUND_POWERUP,
    SOUND_POWER_ON,
    SOUND_POWER_READY,
    SOUND_POWER_SHOOT,
    SOUND_READY_START,
    SOUND_SELECT_EFF,
    SOUND_SELL,
    SOUND_SHOP_INTER,
    SOUND_STAGE_BTN,
    SOUND_STAGE_OPEN,
    SOUND_STAR,
    SOUND_START,
    SOUND_SUPER_CANCEL,
    SOUND_SUPER_ON,
    SOUND_TIER_UP,
    SOUND_UPG,
    SOUND_UPG_END,
    SOUND_UP_EQP_CLICK,
    SOUND_UP_EQP_ING,
    SOUND_VS,
    SOUND_WARN,
    SOUND_WATER_DROP,
    SOUND_WAVE_0,
    SOUND_WAVE_1,
    SOUND_WIND_0,
    SOUND_WIND_1,
    SOUND_WING,
};

namespace {

// The order follows C_CLICK = 0 and C_WARN = 1, because playCSound uses its argument as the index
// here.
constexpr const char* COMMON_SOUNDS[] = {SoundMgr::SOUND_CLICK, SoundMgr::SOUND_WARN};
constexpr const char* SEEDED_EFFECTS[] = {SoundMgr::SOUND_CLICK, SoundMgr::SOUND_POP_OPEN};

bool isEffect(std::string_view id) {
    return std::find(SoundMgr::EFFECT_IDS.begin(), SoundMgr::EFFECT_IDS.end(), id) !=
           SoundMgr::EFFECT_IDS.end();
}

// Only exactly 1 is on; whatever else the file holds is off.
double switchOf(const platform::ObjectRecord& record, std::string_view key) {
    // A missing key yields no value and so reads as off, unlike a missing file, for which init
    // turns both switches on.
    const auto value = platform::numberOf(record, key);
    return value && *value == 1 ? 1 : 0;
}

}  // namespace

SoundMgr::SoundMgr() = default;

SoundMgr::~SoundMgr() {
    // The option source points at this manager.
    if (SaveMgr::hasInstance()) SaveMgr::getInstance().setOptionSource(nullptr);
}

bool SoundMgr::isMusic(std::string_view id) {
    return std::find(MUSIC_IDS.begin(), MUSIC_IDS.end(), id) != MUSIC_IDS.end();
}

void SoundMgr::init() {
    if (const auto record = SaveMgr::getInstance().loadOptionLocal()) {
        mMVolume = switchOf(*record, "music");
        mSVolume = switchOf(*record, "sound");
    } else {
        mMVolume = 1;
        mSVolume = 1;
    }
    mSavedMVolume = mMVolume;
    mPaused = false;
    stopMusic();
    installOptionSource();

    for (const char* id : COMMON_SOUNDS) Sound::preload(id);
    for (const char* id : MUSIC_IDS) Sound::preload(id);
    // Emptied first because cacheEffect skips ids it already knows; this way a repeated init loads
    // the seeds again.
    mEffectIds.clear();
    for (const char* id : SEEDED_EFFECTS) cacheEffect(id);
}

SoundChannelPtr SoundMgr::playSound(const std::string& id, int loops, double startMs) {
    cacheEffect(id);
    if (mSVolume != 1) return nullptr;
    return Sound::play(id, loops, startMs, 1);
}

void SoundMgr::playCSound(int index, int loops, double startMs) {
    if (index != C_CLICK && index != C_WARN) return;
    if (mSVolume != 1) return;
    Sound::play(COMMON_SOUNDS[index], loops, startMs, 1);
}

void SoundMgr::playMusic(const std::string& id, int loops) {
    if (!isMusic(id)) return;
    // Starting a remembered track again replaces its channel instead of adding a second one.
    auto track = std::find(mTracks.begin(), mTracks.end(), id);
    if (track != mTracks.end()) {
        const auto index = track - mTracks.begin();
        if (auto& channel = mMusicChannels[size_t(index)]) channel->stop();
        // With music off or paused mMVolume is 0, so this channel runs silently until restartMusic
        // replaces it at full volume.
        mMusicChannels[size_t(index)] = Sound::play(id, loops, 0, mMVolume);
        return;
    }
    mTracks.push_back(id);
    mMusicChannels.push_back(Sound::play(id, loops, 0, mMVolume));
}

void SoundMgr::stopMusic() {
    stopMusicChannels();
    mTracks.clear();
    mMusicChannels.clear();
}

void SoundMgr::stopAll() {
    Sound::stopAll();
    mMusicChannels.clear();
    mTracks.clear();
}

void SoundMgr::setSVolume(double value) {
    mSVolume = value == 1 ? 1 : 0;
    saveOptions();
}

void SoundMgr::setMVolume(double value) {
    // Taken before the change. During a pause the switch is 0, so choosing 1 then counts as
    // switching on and restarts the tracks.
    const bool wasOn = mMVolume == 1;
    // The player's own choice replaces whatever a pause kept for the resume.
    mPaused = false;
    if (value == 1) {
        mMVolume = 1;
        if (!wasOn) restartMusic();
    } else {
        mMVolume = 0;
        stopMusicChannels();
    }
    mSavedMVolume = mMVolume;
    saveOptions();
}

void SoundMgr::pauseSound() {
    // A second pause must not take the silenced switch for the player's choice.
    if (!mPaused) {
        // With music on, the first pause saves 1 and sets 0; a second pause skips this block, so
        // continueSound still brings back 1.
        mSavedMVolume = mMVolume;
        mPaused = true;
    }
    mMVolume = 0;
    stopMusicChannels();
}

void SoundMgr::continueSound() {
    if (!mPaused) return;
    mPaused = false;
    // Must come before restartMusic, which starts channels at mMVolume. If the player had music
    // off, this restores 0 and the tracks restart silently.
    mMVolume = mSavedMVolume;
    restartMusic();
}

void SoundMgr::installOptionSource() {
    // The lambda reads the members whenever it is called, so it follows later changes. It captures
    // this, hence the reset in the destructor.
    SaveMgr::getInstance().setOptionSource([this] {
        // While paused the switch reads 0, but the file keeps the player's choice.
        return SaveMgr::OptionValues{mSVolume, mPaused ? mSavedMVolume : mMVolume};
    });
}

void SoundMgr::saveOptions() {
    installOptionSource();
    SaveMgr::getInstance().saveOptionLocal();
}

void SoundMgr::cacheEffect(const std::string& id) {
    if (std::find(mEffectIds.begin(), mEffectIds.end(), id) != mEffectIds.end()) return;
    // An unknown id is only logged; it is still preloaded and recorded, so the next call with it
    // returns at the first line.
    if (!isEffect(id))
        platform::Log::warnOnce("sound.unknown." + id, "SoundMgr: \"" + id + "\" is no effect of the game");
    Sound::preload(id);
    mEffectIds.push_back(id);
}

void SoundMgr::stopMusicChannels() {
    for (auto& channel : mMusicChannels) {
        if (channel) channel->stop();
        // The slot stays, empty, so indexes keep matching mTracks and restartMusic can assign into
        // it.
        channel = nullptr;
    }
}

void SoundMgr::restartMusic() {
    stopMusicChannels();
    for (size_t i = 0; i < mTracks.size(); ++i)
        mMusicChannels[i] = Sound::play(mTracks[i], MUSIC_LOOPS, 0, mMVolume);
}
