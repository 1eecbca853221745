// The result panel's timed sequence: each step reads the battle state and the stored totals as
// they stand at its moment, and schedules the next.
#include <algorithm>

#include "Game.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "gameManager/QuestMgr.hpp"
#include "gameManager/RankMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/CenterTxt.hpp"
#include "objects/arena/ACenterTxt.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/events/Event.hpp"
#include "screens/InArena.hpp"
#include "ui/ArenaReseltInter.hpp"
#include "ui/TopMsgBar.hpp"

using platform::Tween;

namespace {

constexpr int RESULT_MAX_TIER = 4;

// Keeps a stored tier within the mark's frames: -1 becomes 0 and 7 becomes 4. Only the picture is
// limited this way; promotion and demotion compare the raw tiers.
int resultTier(int tier) {
    return std::clamp(tier, 0, RESULT_MAX_TIER);
}

}  // namespace

// Alpha is reset on each call, so a section whose fade was cut short by `cancel` starts again from
// fully clear.
void ArenaReseltInter::fadeIn(platform::Sprite& section) {
    section.setVisible(true);
    section.setAlpha(0);
    Tween::to(&section, FADE_T, {{"alpha", 1.0}}, {.owner = this});
}

// Counts from whatever the number holds at that moment, so callers set the starting value first
// unless they mean to go on from the last one.
void ArenaReseltInter::count(NumObj& number, double to, double seconds, bool circ) {
    Tween::to(&number, seconds, {{"num", to}},
              {.ease = circ ? platform::Ease::circOut : platform::Ease::DEFAULT, .owner = this});
}

void ArenaReseltInter::ani1() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DataMgr& data = DataMgr::getInstance();
    fadeIn(*mRewardSp);
    mGoldNum->setNum(0);
    mEnergyNum->setNum(0);
    count(*mGoldNum, arena.getRewardGold(), COUNT_T, true);
    count(*mEnergyNum, arena.getRewardEnergy(), COUNT_T, true);
    // The same streak percent goes into both the gold and the energy line.
    const int streak = arena.getWinningBonus();
    mGoldTxt->setText(bonusLine(data.getBonosGold(), streak));
    mEnergyTxt->setText(bonusLine(data.getBonosEnergy(), streak));
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
    // The counts take 0.5 s of this 1 s wait, so the totals stand still for half a second before
    // the next section appears.
    Tween::delayedCall(
        STEP_T, [this] { ani2(); }, this);
}

void ArenaReseltInter::ani2() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DuziMgr& roster = DuziMgr::getInstance();
    fadeIn(*mExpSp);
    mExpNum->setNum(0);
    count(*mExpNum, arena.getRewardExp(), COUNT_T, true);
    // Passing 0 as the streak leaves only the VIP percent in the experience line.
    mExpTxt->setText(bonusLine(DataMgr::getInstance().getBonosExp(), 0));
    // The bar climbs from the experience held before the battle to what the record holds now,
    // starting at the level worked out from the old value. With 120 before and 150 now it runs
    // from 120 to 150. Without a record the end equals the start, so there is nothing to climb.
    auto climb = [](DuziExp& bar, const DuziMgr::DuziPtr& record, int startExp) {
        const std::string code = record ? record->duziCode() : std::string();
        const int endExp = record ? record->duziExp() : startExp;
        bar.init(DuziMgr::getFrameForCode(code), DuziMgr::calcDuziLv(startExp), startExp, endExp);
    };
    climb(*mDuziExp[0], roster.getMyDuziData(), arena.sExp0());
    // In a stage battle the second bar is hidden, so it is left uninitialised.
    if (mArena2on2) climb(*mDuziExp[1], roster.getMySubDuziData(), arena.sExp1());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
    Tween::delayedCall(
        STEP_T, [this] { ani3(); }, this);
}

void ArenaReseltInter::ani3() {
    if (mArena2on2)
        arenaAni3();
    else
        stageAni3();
}

void ArenaReseltInter::stageAni3() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DataMgr& data = DataMgr::getInstance();
    DuziMgr& roster = DuziMgr::getInstance();
    fadeIn(*mVipSp);
    // Battle VIP points only ever grow; anything else shows no line.
    const int gained = data.getDuziVip() - arena.sDuziVip();
    // With 120 points before the battle and 130 now, the line shows 10. The VIP level is compared
    // only inside this branch, so a level-up is announced only together with a gain.
    if (gained > 0) {
        mVipTxt->setText(vipLine(gained));
        if (data.vipLv() > arena.sVipLv()) {
            mGame.showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
            roster.chkDuziUnlockAlert();
        }
        Tween::delayedCall(
            STEP_T, [this] { ani4(); }, this);
    } else {
        // Clears the line a previous opening may have left; with nothing to read, the buttons
        // follow after 0.2 s instead of 1 s.
        mVipTxt->setText("");
        Tween::delayedCall(
            NO_VIP_T, [this] { ani4(); }, this);
    }
    // Checked whether or not points were gained. The next step is already scheduled, so the
    // message does not hold up the buttons.
    if (roster.chkDarkTUnlock())
        mGame.showCustomPopup("topMsg", {TopMsgBar::DESC_GET_DUZI, std::string(DuziMgr::DARK_TREX)});
}

// The tier section starts at the standing before the battle; promotion and demotion play their
// change and end, as every count does, on the tier, tier points and rank the server stored.
void ArenaReseltInter::arenaAni3() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DataMgr& data = DataMgr::getInstance();
    fadeIn(*mTierSp);
    mTierMark->setCurrentFrame(resultTier(arena.sTier()));
    mTierNum->setNum(arena.sTierPoint());
    const int myRank = RankMgr::getInstance().myRank();
    // Promotion takes two counts, as the points start over in the new tier. From 940 points to 30
    // in the next tier, the number climbs to 1000 here and `afterTierUpAni` then counts from 0 to
    // 30. The rank is finished in this step.
    if (arena.sTier() < data.tier()) {
        count(*mTierNum, TIER_TOP, COUNT_T);
        mRankNum->setNum(RANK_FROM);
        count(*mRankNum, myRank, COUNT_T);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
        Tween::delayedCall(
            STEP_T, [this] { tierUpAni(); }, this);
    } else if (arena.sTier() > data.tier()) {
        // Demotion runs the other way: from 20 points to 980 in the tier below, the number drops
        // to 0 here and `tierDnAni` counts from 1000 down to 980. The rank waits at 0 until that
        // step.
        count(*mTierNum, 0, COUNT_T);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
        mRankNum->setNum(0);
        Tween::delayedCall(
            STEP_T, [this] { tierDnAni(); }, this);
    } else {
        // With the tier unchanged, one count leads straight from the old points to the new ones,
        // and no tier step comes between this and the buttons.
        count(*mTierNum, data.tierscore(), COUNT_T);
        mRankNum->setNum(RANK_FROM);
        count(*mRankNum, myRank, COUNT_T);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
        Tween::delayedCall(
            STEP_T, [this] { ani4(); }, this);
    }
}

void ArenaReseltInter::tierUpAni() {
    mArena.centerTxtAni(ACenterTxt::TXT_TIER_UP);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_TIER_UP);
    QuestMgr::getInstance().chkTierUp();
    // The mark and points keep their old look while the banner plays; they change only in the next
    // step, 1.9 s later.
    Tween::delayedCall(
        TIER_BANNER_T, [this] { afterTierUpAni(); }, this);
}

// The new frame appears at full brightness and fades to normal. One filter serves every flash, so
// its brightness is put back to 1 each time; the tween runs on the filter, not the mark, which is
// why `cancel` handles it separately.
void ArenaReseltInter::flashTierMark(int tier) {
    if (!mTierFlash) mTierFlash = std::make_shared<platform::BrightnessFilter>(1);
    mTierMark->setCurrentFrame(resultTier(tier));
    mTierFlash->setBrightness(1);
    mTierMark->setFilter(mTierFlash);
    Tween::to(mTierFlash, SHORT_COUNT_T, {{"brightness", 0.0}}, {.owner = this});
}

void ArenaReseltInter::afterTierUpAni() {
    const DataMgr& data = DataMgr::getInstance();
    flashTierMark(data.tier());
    mTierNum->setNum(0);
    count(*mTierNum, data.tierscore(), SHORT_COUNT_T);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 3);
    // The wait of 0.5 s outlasts both the count and the flash, which take 0.3 s, so `ani4` removes
    // the filter only after the fade is over.
    Tween::delayedCall(
        TIER_END_T, [this] { ani4(); }, this);
}

void ArenaReseltInter::tierDnAni() {
    const DataMgr& data = DataMgr::getInstance();
    flashTierMark(data.tier());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_BOSS_WARN);
    mTierNum->setNum(TIER_TOP);
    count(*mTierNum, data.tierscore(), SHORT_COUNT_T);
    // No starting value is set here: the rank goes on from the 0 left by `arenaAni3`.
    count(*mRankNum, RankMgr::getInstance().myRank(), SHORT_COUNT_T);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 3);
    Tween::delayedCall(
        TIER_END_T, [this] { ani4(); }, this);
}

void ArenaReseltInter::ani4() {
    mTierMark->setFilter(nullptr);
    fadeIn(*mBtnSp);
    // An earlier run may have hidden the main and rematch buttons, so all are shown again before
    // the first-clear case is decided.
    for (const auto& button : mButtons) button->setVisible(true);
    // A first clear leads to the stage map, where the next stage's unlock plays.
    if (!mArena2on2 && !ArenaMgr::getInstance().stageAniBg().empty()) {
        mMainBtn->setVisible(false);
        mRematchBtn->setVisible(false);
    }
}

void ArenaReseltInter::clickHandler(platform::Event& event) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    // The button is told apart by address. The stage button is null in an arena battle, hence the
    // extra test on it; the rematch and winning buttons share the last branch, as both start
    // another battle.
    const auto* target = event.currentTarget();
    if (target == mMainBtn.get())
        mArena.gotoGame();
    else if (mStageBtn && target == mStageBtn.get())
        mArena.gotoSelectStage();
    else
        mArena.reinitArena();
}
