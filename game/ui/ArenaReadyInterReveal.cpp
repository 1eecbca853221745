// The enemy's reveal and the VS intro of the pre-battle screen, up to the hand-over to the
// battle screen.
#include <algorithm>

#include "Game.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/ani/DuziAni.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaReadyInter.hpp"
#include "ui/PopMsg.hpp"
#include "util/StageMetrics.hpp"

// The enemy's plate mirrors the player's on the right half of the 800-wide stage; the wide
// stage shifts it by WIDTH_FIX.
double ArenaReadyInter::enCaptionX(double fromRight) {
    return BASE_WIDTH - fromRight + StageMetrics::WIDTH_FIX();
}
void ArenaReadyInter::readyBattle() {
    if (!isOpen()) return;
    const DuziMgr& duzi = DuziMgr::getInstance();
    mAwaitingReply = false;
    if (mArenaBattle && (!duzi.getEnDuziData(0) || !duzi.getEnDuziData(1))) {
        platform::Log::warn("pre-battle screen: no opponent pair to show; the screen stays open");
        return;
    }
    disarmButtons();
    // Nothing chosen now could be paid: the start or search has charged what it charged.
    disarmBuffs();
    mPhase = Phase::REVEALING;
    PopMsg::getInstance().showLoading();
    mEnLayer->setX(EN_LAYER_REVEAL_X);
    if (mArenaBattle)
        revealArenaMain();
    else
        revealStage();
}

void ArenaReadyInter::revealStage() {
    mGame.setMkStr("10%");
    DuziMgr& duzi = DuziMgr::getInstance();
    // The computer's dinobot: the partner index names it from here on, and it is shown by the
    // player's own actor of that dinobot.
    duzi.makeEnArenaDuziData();
    placeDuzi(false, AniMgr::getInstance().getMySubDuzi(), EN_DUZI_CEN_POS, true, duzi.getEnDuziData(0));
    mEnDuziStatsB->init(duzi.getEnDuziData(0));
    mEnDuziStatsB->setPosition(enCaptionX(PLATE_MARGIN + PLATE_WIDTH / 2), CAPTION_ONE_Y);
    mEnDuziStatsB->setVisible(true);
    mEnDuziStatsT->setVisible(false);
    mEnPlate->setCurrentFrame(0);
    mEnTierMark->setVisible(false);
    mEnNickTxt->setVisible(false);
    mGame.setMkStr("100%");
    platform::Tween::delayedCall(
        INTRO_WAIT, [this] { startBattle(); }, this);
}

// Each opponent (and, the first time, its skeleton) is built in a step of its own.
void ArenaReadyInter::revealArenaMain() {
    mGame.setMkStr("10%");
    const auto record = DuziMgr::getInstance().getEnDuziData(0);
    placeDuzi(false, AniMgr::getInstance().getEnDuzi(record->duziCode()), EN_DUZI_BOT_POS, true, record);
    mEnDuziStatsB->init(record);
    mEnDuziStatsB->setPosition(enCaptionX(PLATE_MARGIN + CAPTION_OUTER_X), CAPTION_TWO_Y);
    mEnDuziStatsB->setVisible(true);
    mEnDuziStatsT->setVisible(false);
    platform::Tween::delayedCall(
        ARENA_STEP, [this] { revealArenaPartner(); }, this);
}

void ArenaReadyInter::revealArenaPartner() {
    mGame.setMkStr("50%");
    const auto record = DuziMgr::getInstance().getEnDuziData(1);
    if (record) {
        placeDuzi(false, AniMgr::getInstance().getEnDuzi(record->duziCode()), EN_DUZI_TOP_POS, false, record);
        mEnDuziStatsT->init(record);
    }
    mEnDuziStatsT->setPosition(enCaptionX(PLATE_MARGIN + CAPTION_INNER_X), CAPTION_TWO_Y);
    mEnDuziStatsT->setVisible(record != nullptr);
    platform::Tween::delayedCall(
        ARENA_STEP, [this] { revealArenaHeader(); }, this);
}

void ArenaReadyInter::revealArenaHeader() {
    mGame.setMkStr("100%");
    const ArenaMgr& state = ArenaMgr::getInstance();
    mEnPlate->setCurrentFrame(1);
    mEnTierMark->setCurrentFrame(std::clamp(state.enTier(), 0, ArenaMgr::TIER_MAX));
    mEnTierMark->setVisible(true);
    mEnNickTxt->setText(nickLine(state.enNick(), state.enWin()));
    mEnNickTxt->setVisible(true);
    platform::Tween::delayedCall(
        INTRO_WAIT, [this] { startBattle(); }, this);
}

void ArenaReadyInter::startBattle() {
    mPhase = Phase::INTRO;
    PopMsg::getInstance().hideLoading();
    using platform::Ease::circOut;
    platform::Tween::to(mMenuLayer.get(), INTRO_SLIDE, {{"x", MENU_SLIDE}}, {.ease = circOut, .owner = this});
    platform::Tween::fromTo(mEnLayer.get(), INTRO_SLIDE, {{"x", EN_LAYER_REVEAL_X}}, {{"x", 0}},
                            {.ease = circOut, .owner = this});
    mVsEff->setScale(0.1);
    mVsEff->setAlpha(0.1);
    mVsEff->setVisible(true);
    platform::Tween::to(mVsEff.get(), INTRO_SLIDE, {{"scale", 2}, {"alpha", 1}},
                        {.ease = circOut, .owner = this});
    mVsTxt->setCurrentFrame(0);
    mVsTxt->setY(VS_START_Y);
    mVsTxt->setVisible(true);
    platform::Tween::to(mVsTxt.get(), INTRO_SLIDE, {{"y", VS_Y}},
                        {.ease = platform::Ease::backOut, .owner = this});
    platform::Tween::delayedCall(
        VS_PLAY_WAIT, [this] { playVs(); }, this);
    platform::Tween::delayedCall(
        HAND_OVER, [this] { handOver(); }, this);
}

void ArenaReadyInter::playVs() {
    platform::Juggler::defaultJuggler().addUnique(mVsTxt);
    mVsTxt->play();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_VS);
}

void ArenaReadyInter::handOver() {
    mArena.readyArena();
}
