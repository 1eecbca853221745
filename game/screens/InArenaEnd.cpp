// The end of a battle: the knock-out's freeze and slow motion, WIN or LOSE, the rewards and the
// save, the result panel once the server took it, and the ways off the screen.
#include "events/NavigationEvent.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "util/StageMetrics.hpp"

namespace {

// The knock-out burst plays over the ground, a little left of the centre.
constexpr double LAST_EFF_DX = -50;
constexpr double LAST_EFF_Y = 290;

}  // namespace

void InArena::showLastEff() {
    if (!mLastEff) return;
    mLastEff->setPosition(StageMetrics::STAGE_CENTER_X() + LAST_EFF_DX, LAST_EFF_Y);
    mLastEff->skeleton().setToSetupPose();
    mLastEff->state().setAnimationByName(0, "play_01", false);
    mLastEff->setVisible(true);
}

void InArena::dieDuzi(bool mine, int idx) {
    const std::vector<std::shared_ptr<DuziAni>>& list = mine ? mVMyDuzi : mVEnDuzi;
    if (idx < 0 || idx >= static_cast<int>(list.size()) || chkGameover()) return;
    const bool over = list.size() < 2 || !hasHp(list[static_cast<std::size_t>((idx + 1) % 2)].get());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_DIE);
    DuziAni& fallen = *list[static_cast<std::size_t>(idx)];
    if (over) {
        mPlayStatus = PLAY_END;
        pauseAllAni();
        mWinFlag = !mine;
        fallen.duziEffAni("super");
        showLastEff();
        platform::Tween::delayedCall(
            DIE_SLOW_T, [this] { endAni1(); }, this);
        platform::Tween::delayedCall(
            DIE_RESULT_T, [this] { endAni2(); }, this);
        platform::Tween::delayedCall(
            DIE_SAVE_T, [this] { endAni3(); }, this);
        return;
    }
    showLastEff();
    mPlayStatus = PLAY_DIE_CHANGE;
    pauseAllAni();
    fallen.duziEffAni("super");
    platform::Tween::delayedCall(
        DIE_SLOW_T, [this] { endAni1(); }, this);
    platform::Tween::delayedCall(
        DIE_CHANGE_T, [this, mine, idx] { endAni2_2(mine, idx); }, this);
}

void InArena::endAni1() {
    continueAllAni();
    setSpeedMul(DIE_SPEED_MUL);
}

void InArena::endAni2() {
    setSpeedMul(1);
    SoundMgr& sound = SoundMgr::getInstance();
    if (mWinFlag) {
        sound.playSound(SoundMgr::SOUND_BOSS_CLEAR);
        centerTxtAni(ACenterTxt::TXT_WIN);
    } else {
        sound.playSound(SoundMgr::SOUND_GAMEOVER);
        centerTxtAni(ACenterTxt::TXT_LOSE);
    }
}

void InArena::endAni2_2(bool mine, int idx) {
    setSpeedMul(1);
    mPlayStatus = PLAY_BATTLE;
    actChangeDuzi(mine, idx);
}

void InArena::endAni3() {
    for (DuziAni* f : {mMyDuzi, mEnDuzi})
        if (f) f->hideAlertMark();
    ArenaMgr& state = ArenaMgr::getInstance();
    if (state.isArenaBattle()) {
        state.calcArenaReward(mWinFlag);
    } else {
        DataMgr& data = DataMgr::getInstance();
        // A first clear goes to the server in the save; the device writes it once accepted.
        mFirstClear = mWinFlag && data.getStageClear(state.bgType(), state.difficulty()).front() ==
                                      DataMgr::STAGE_NOT_CLEAR;
        state.calcStageReward(mWinFlag);
        data.incDuziVip(state.rVip());
    }
    sendSave();
}

void InArena::sendSave() {
    mSaveWaiting = true;
    ConnectMgr& net = ConnectMgr::getInstance();
    const ArenaMgr& state = ArenaMgr::getInstance();
    if (state.isArenaBattle()) {
        net.saveArenaBattle();
        return;
    }
    std::string stage = DataMgr::getInstance().getNowStageStr();
    const int at = DataMgr::stageClearPosition(state.bgType(), state.difficulty());
    if (mFirstClear && at >= 0 && static_cast<std::size_t>(at) < stage.size())
        stage[static_cast<std::size_t>(at)] = DataMgr::STAGE_CLEAR;
    net.saveStageBattle(stage);
}

void InArena::retrySaveBattle() {
    // Only the save this battle still waits for goes again; its rewards are the ones computed.
    if (!isDraw || !mSaveWaiting) return;
    sendSave();
}
