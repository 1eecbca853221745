#include "ui/ArenaReseltInter.hpp"

#include <algorithm>

#include "Assets.hpp"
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
#include "platform/filters/DropShadowFilter.hpp"
#include "screens/InArena.hpp"
#include "ui/TopMsgBar.hpp"
#include "util/Lang.hpp"

using platform::Tween;

namespace {

constexpr double MASK_W = 880;
constexpr double MASK_H = 480;
constexpr double TITLE_Y = -200;
constexpr double REWARD_Y = -152;
constexpr double EXP_Y = -78;
constexpr double THIRD_Y = 62;
constexpr double BUTTON_Y = 152;
constexpr double LEFT_X = -205;
constexpr double RIGHT_X = 15;
constexpr double NUM_SCALE = 0.6;
constexpr double BAR_SCALE = 1.3;
constexpr int MAX_TIER = 4;

std::string font() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

std::string title() {
    if (Lang::isKorean()) return "전투 결과";
    if (Lang::isJapanese()) return "戦闘結果";
    return "Battle Result";
}

platform::TextFieldPtr line(double width, double height, int size) {
    auto text = std::make_shared<platform::TextField>(width, height, "", font(), size, 0xFFFFFF, false);
    text->setIsHtml(true);
    text->setAutoScale(true);
    text->setHAlign(platform::HAlign::LEFT);
    text->setTouchable(false);
    return text;
}

NumObjPtr number(int digits) {
    auto num = std::make_shared<NumObj>(digits, NumObj::RWB, false, NumObj::CENTER);
    num->setScale(NUM_SCALE);
    num->setTouchable(false);
    return num;
}

platform::ImagePtr icon(int frame) {
    auto image = std::make_shared<platform::Image>(
        Assets::getFrame(Assets::getPopupCommon(), "resultIconB000" + std::to_string(frame)));
    image->setTouchable(false);
    return image;
}

int clampTier(int tier) {
    return std::clamp(tier, 0, MAX_TIER);
}

}  // namespace

ArenaReseltInter::ArenaReseltInter(InArena& arena, Game& game)
    : mArena(arena), mGame(game), mArena2on2(ArenaMgr::getInstance().isArenaBattle()) {
    const auto atlas = Assets::getPopupCommon();
    mMask = std::make_shared<platform::Quad>(MASK_W, MASK_H, 0x000000);
    mMask->setPosition(-MASK_W / 2, -MASK_H / 2);
    mMask->setAlpha(MASK_ALPHA);
    addChild(mMask);

    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popBgB0000"));
    mBg->setPosition(-mBg->width() / 2, -mBg->height() / 2);
    mBg->setTouchable(false);
    addChild(mBg);
    mBlueBox = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popupBlueBox0000"));
    mBlueBox->setPosition(-mBlueBox->width() / 2, EXP_Y - 12);
    mBlueBox->setTouchable(false);
    addChild(mBlueBox);

    mTitleTxt = std::make_shared<platform::TextField>(300, 34, title(), font(), 26, 0xFFCC00, true);
    mTitleTxt->setPosition(-150, TITLE_Y);
    mTitleTxt->setAutoScale(true);
    mTitleTxt->setTouchable(false);
    mTitleTxt->setFilter(std::make_shared<platform::DropShadowFilter>(0, 45, 0x000000, 1, 3, 3, 3));
    addChild(mTitleTxt);

    buildRewards();
    buildExp();
    if (mArena2on2)
        buildTier();
    else
        buildVip();
    buildButtons();
    buildRewardBoxes();
    setVisible(false);
}

ArenaReseltInter::~ArenaReseltInter() {
    hide();
}

void ArenaReseltInter::buildRewards() {
    mRewardSp = std::make_shared<platform::Sprite>();
    mRewardSp->setY(REWARD_Y);
    auto gold = icon(0);
    gold->setX(LEFT_X);
    mRewardSp->addChild(gold);
    mGoldNum = number(6);
    mGoldNum->setPosition(LEFT_X + 48, 6);
    mRewardSp->addChild(mGoldNum);
    mGoldTxt = line(200, 22, 14);
    mGoldTxt->setPosition(LEFT_X, 42);
    mRewardSp->addChild(mGoldTxt);

    auto energy = icon(1);
    energy->setX(RIGHT_X);
    mRewardSp->addChild(energy);
    mEnergyNum = number(6);
    mEnergyNum->setPosition(RIGHT_X + 48, 6);
    mRewardSp->addChild(mEnergyNum);
    mEnergyTxt = line(200, 22, 14);
    mEnergyTxt->setPosition(RIGHT_X, 42);
    mRewardSp->addChild(mEnergyTxt);
    addChild(mRewardSp);
}

void ArenaReseltInter::buildExp() {
    mExpSp = std::make_shared<platform::Sprite>();
    mExpSp->setY(EXP_Y);
    auto exp = icon(2);
    exp->setX(LEFT_X);
    mExpSp->addChild(exp);
    mExpNum = number(6);
    mExpNum->setPosition(LEFT_X + 48, 6);
    mExpSp->addChild(mExpNum);
    mExpTxt = line(200, 22, 14);
    mExpTxt->setPosition(RIGHT_X, 10);
    mExpSp->addChild(mExpTxt);
    for (int slot = 0; slot < 2; ++slot) {
        auto bar = std::make_shared<DuziExp>(slot);
        bar->setScale(BAR_SCALE);
        bar->setPosition(slot == 0 ? LEFT_X + 10 : RIGHT_X + 10, 58);
        // A stage battle is fought by the main dinobot alone.
        bar->setVisible(slot == 0 || mArena2on2);
        mExpSp->addChild(bar);
        mDuziExp[static_cast<std::size_t>(slot)] = bar;
    }
    addChild(mExpSp);
}

void ArenaReseltInter::buildVip() {
    mVipSp = std::make_shared<platform::Sprite>();
    mVipSp->setY(THIRD_Y);
    mVipTxt = line(400, 30, 18);
    mVipTxt->setHAlign(platform::HAlign::CENTER);
    mVipTxt->setPosition(-200, 0);
    mVipSp->addChild(mVipTxt);
    addChild(mVipSp);
    // The tier section of an arena battle exists empty, so both layouts answer the same calls.
    mTierSp = std::make_shared<platform::Sprite>();
    mTierMark =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getPopupCommon(), "tierMarkM", 5));
    mTierNum = number(5);
    mRankNum = number(5);
}

void ArenaReseltInter::buildTier() {
    mTierSp = std::make_shared<platform::Sprite>();
    mTierSp->setY(THIRD_Y - 8);
    mTierMark =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getPopupCommon(), "tierMarkM", 5));
    mTierMark->pause();
    mTierMark->setX(LEFT_X + 10);
    mTierMark->setTouchable(false);
    mTierSp->addChild(mTierMark);
    mTierNum = number(5);
    mTierNum->setPosition(LEFT_X + 70, 14);
    mTierSp->addChild(mTierNum);
    auto rank = icon(3);
    rank->setPosition(RIGHT_X + 10, 6);
    mTierSp->addChild(rank);
    mRankNum = number(5);
    mRankNum->setPosition(RIGHT_X + 60, 14);
    mTierSp->addChild(mRankNum);
    addChild(mTierSp);
    mVipSp = std::make_shared<platform::Sprite>();
    mVipTxt = line(400, 30, 18);
}

CommonBtnPtr ArenaReseltInter::addButton(const char* labelId, double x) {
    auto button = std::make_shared<CommonBtn>(labelId);
    button->setPosition(x, 0);
    mBtnSp->addChild(button);
    mButtons.push_back(button);
    return button;
}

void ArenaReseltInter::buildButtons() {
    mBtnSp = std::make_shared<platform::Sprite>();
    mBtnSp->setY(BUTTON_Y);
    if (mArena2on2) {
        mMainBtn = addButton(CommonBtn::STR_MAIN, -90);
        mWinningBtn = addButton(CommonBtn::STR_WINNING, 90);
    } else {
        mMainBtn = addButton(CommonBtn::STR_MAIN, -152);
        mStageBtn = addButton(CommonBtn::STR_STAGE, 0);
        mRematchBtn = addButton(CommonBtn::STR_REMATCH, 152);
    }
    addChild(mBtnSp);
}

// Built as the panel was designed to offer chests after a battle; no step opens it.
void ArenaReseltInter::buildRewardBoxes() {
    mRewardBoxSp = std::make_shared<platform::Sprite>();
    auto mask = std::make_shared<platform::Quad>(MASK_W, MASK_H, 0x000000);
    mask->setPosition(-MASK_W / 2, -MASK_H / 2);
    mask->setAlpha(MASK_ALPHA);
    mRewardBoxSp->addChild(mask);
    auto bg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "boxBg0000"));
    bg->setPosition(-bg->width() / 2, -bg->height() / 2);
    mRewardBoxSp->addChild(bg);
    for (int i = 0; i < 3; ++i) {
        auto box = std::make_shared<RewardBox>();
        box->setX((i - 1) * 130.0);
        box->init();
        mRewardBoxSp->addChild(box);
        mRewardBoxes[static_cast<std::size_t>(i)] = box;
    }
    auto caption = line(360, 30, 18);
    caption->setHAlign(platform::HAlign::CENTER);
    caption->setPosition(-180, -100);
    mRewardBoxSp->addChild(caption);
    auto close = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE, CommonBtn::TYPE_DARK);
    close->setY(90);
    mRewardBoxSp->addChild(close);
    mRewardBoxSp->setVisible(false);
    addChild(mRewardBoxSp);
}

// ---- texts ----

std::string ArenaReseltInter::bonusLine(int p, int s) {
    const std::string vip = "VIP " + std::to_string(p) + "% ";
    if (s > 0) {
        const std::string streak = std::to_string(s);
        if (Lang::isKorean()) return vip + "<font color='#FFCC00'>+연승 " + streak + "% 보너스</font>";
        if (Lang::isJapanese()) return vip + "<font color='#FFCC00'>+連勝 " + streak + "%</font>";
        return vip + "<font color='#FFCC00'>+winning " + streak + "%</font>";
    }
    if (Lang::isKorean()) return vip + "보너스";
    if (Lang::isJapanese()) return vip + "ボーナス";
    return vip + "Bonus";
}

std::string ArenaReseltInter::vipLine(int d) {
    const std::string points = std::to_string(d);
    if (Lang::isKorean()) return "<font color='#FFCC00'>VIP 포인트 +" + points + "</font> 획득!";
    if (Lang::isJapanese()) return "<font color='#FFCC00'>VIP ポイント +" + points + "</font> 獲得!";
    return "Obtained <font color='#FFCC00'>+" + points + " VIP points!</font>";
}

// ---- lifecycle ----

void ArenaReseltInter::cancel() {
    Tween::killOwnedBy(this);
    for (const auto& object :
         std::initializer_list<platform::DisplayObjectPtr>{mMask, mRewardSp, mExpSp, mVipSp, mTierSp, mBtnSp,
                                                           mGoldNum, mEnergyNum, mExpNum, mTierNum, mRankNum})
        Tween::killTweensOf(object);
    if (mTierFlash) Tween::killTweensOf(mTierFlash);
    for (const auto& bar : mDuziExp) bar->stop();
}

void ArenaReseltInter::init() {
    cancel();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    mMask->setAlpha(0);
    Tween::to(mMask, MASK_T, {{"alpha", MASK_ALPHA}}, {.owner = this});
    for (const auto& section : {mRewardSp, mExpSp, mVipSp, mTierSp, mBtnSp, mRewardBoxSp})
        section->setVisible(false);
    mTierMark->setFilter(nullptr);
    if (!mArmed) {
        mArmed = true;
        for (const auto& button : mButtons)
            button->addEventListener(platform::Event::TRIGGERED, this, &ArenaReseltInter::clickHandler);
    }
    setVisible(true);
    Tween::delayedCall(
        ANI1_T, [this] { ani1(); }, this);
}

void ArenaReseltInter::hide() {
    cancel();
    setVisible(false);
    if (!mArmed) return;
    mArmed = false;
    for (const auto& button : mButtons)
        button->removeEventListener(platform::Event::TRIGGERED, this, &ArenaReseltInter::clickHandler);
}

void ArenaReseltInter::destroy() {
    hide();
    if (mTierMark) mTierMark->setFilter(nullptr);
    mTierFlash.reset();
    mTitleTxt->setFilter(nullptr);
}

// ---- the sequence ----

void ArenaReseltInter::fadeIn(platform::Sprite& section) {
    section.setVisible(true);
    section.setAlpha(0);
    Tween::to(&section, FADE_T, {{"alpha", 1.0}}, {.owner = this});
}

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
    const int streak = arena.getWinningBonus();
    mGoldTxt->setText(bonusLine(data.getBonosGold(), streak));
    mEnergyTxt->setText(bonusLine(data.getBonosEnergy(), streak));
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
    Tween::delayedCall(
        STEP_T, [this] { ani2(); }, this);
}

void ArenaReseltInter::ani2() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DuziMgr& roster = DuziMgr::getInstance();
    fadeIn(*mExpSp);
    mExpNum->setNum(0);
    count(*mExpNum, arena.getRewardExp(), COUNT_T, true);
    mExpTxt->setText(bonusLine(DataMgr::getInstance().getBonosExp(), 0));
    auto climb = [](DuziExp& bar, const DuziMgr::DuziPtr& record, int startExp) {
        const std::string code = record ? record->duziCode() : std::string();
        const int endExp = record ? record->duziExp() : startExp;
        bar.init(DuziMgr::getFrameForCode(code), DuziMgr::calcDuziLv(startExp), startExp, endExp);
    };
    climb(*mDuziExp[0], roster.getMyDuziData(), arena.sExp0());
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
    if (gained > 0) {
        mVipTxt->setText(vipLine(gained));
        if (data.vipLv() > arena.sVipLv()) {
            mGame.showCenterTxt(CenterTxt::TXT_VIP_LEVELUP);
            roster.chkDuziUnlockAlert();
        }
        Tween::delayedCall(
            STEP_T, [this] { ani4(); }, this);
    } else {
        mVipTxt->setText("");
        Tween::delayedCall(
            NO_VIP_T, [this] { ani4(); }, this);
    }
    if (roster.chkDarkTUnlock())
        mGame.showCustomPopup("topMsg", {TopMsgBar::DESC_GET_DUZI, std::string(DuziMgr::DARK_TREX)});
}

// The tier section starts at the standing before the battle; promotion and demotion play their
// change and end, as every count does, on the tier, tier points and rank the server stored.
void ArenaReseltInter::arenaAni3() {
    const ArenaMgr& arena = ArenaMgr::getInstance();
    const DataMgr& data = DataMgr::getInstance();
    fadeIn(*mTierSp);
    mTierMark->setCurrentFrame(clampTier(arena.sTier()));
    mTierNum->setNum(arena.sTierPoint());
    const int myRank = RankMgr::getInstance().myRank();
    if (arena.sTier() < data.tier()) {
        count(*mTierNum, TIER_TOP, COUNT_T);
        mRankNum->setNum(RANK_FROM);
        count(*mRankNum, myRank, COUNT_T);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
        Tween::delayedCall(
            STEP_T, [this] { tierUpAni(); }, this);
    } else if (arena.sTier() > data.tier()) {
        count(*mTierNum, 0, COUNT_T);
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 5);
        mRankNum->setNum(0);
        Tween::delayedCall(
            STEP_T, [this] { tierDnAni(); }, this);
    } else {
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
    Tween::delayedCall(
        TIER_BANNER_T, [this] { afterTierUpAni(); }, this);
}

void ArenaReseltInter::flashTierMark(int tier) {
    if (!mTierFlash) mTierFlash = std::make_shared<platform::BrightnessFilter>(1);
    mTierMark->setCurrentFrame(clampTier(tier));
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
    Tween::delayedCall(
        TIER_END_T, [this] { ani4(); }, this);
}

void ArenaReseltInter::tierDnAni() {
    const DataMgr& data = DataMgr::getInstance();
    flashTierMark(data.tier());
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_BOSS_WARN);
    mTierNum->setNum(TIER_TOP);
    count(*mTierNum, data.tierscore(), SHORT_COUNT_T);
    count(*mRankNum, RankMgr::getInstance().myRank(), SHORT_COUNT_T);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_NUM_UP, 3);
    Tween::delayedCall(
        TIER_END_T, [this] { ani4(); }, this);
}

void ArenaReseltInter::ani4() {
    mTierMark->setFilter(nullptr);
    fadeIn(*mBtnSp);
    for (const auto& button : mButtons) button->setVisible(true);
    // A first clear leads to the stage map, where the next stage's unlock plays.
    if (!mArena2on2 && !ArenaMgr::getInstance().stageAniBg().empty()) {
        mMainBtn->setVisible(false);
        mRematchBtn->setVisible(false);
    }
}

void ArenaReseltInter::clickHandler(platform::Event& event) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    const auto* target = event.currentTarget();
    if (target == mMainBtn.get())
        mArena.gotoGame();
    else if (mStageBtn && target == mStageBtn.get())
        mArena.gotoSelectStage();
    else
        mArena.reinitArena();
}
