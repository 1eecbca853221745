/*
 * Builds the result panel hidden, in one of two layouts, and opens, stops and closes it. The
 * constructor reads the battle type once and picks the third section and the buttons from it; the
 * section left out is still created but not attached, so shared code can touch either without
 * asking which battle it was. `init` resets every section and schedules `ani1`, from which each
 * timed step schedules the next. `init` and `hide` both go through `cancel`, so one sequence at
 * most is pending, and `mArmed` keeps the adding and removing of button listeners paired.
 */
#include "ui/ArenaReseltInter.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/events/Event.hpp"
#include "platform/filters/DropShadowFilter.hpp"
#include "util/Lang.hpp"

using platform::Tween;

namespace {

// Centred on the origin, the mask runs from -440 to 440 across and from -240 to 240 down.
constexpr double RESULT_MASK_W = 880;
constexpr double RESULT_MASK_H = 480;
// Heights are measured from the panel's centre, negative upwards. Offsets inside a section add to
// them: the experience bars sit at 58 in a section at -78, so at -20 on the panel.
constexpr double RESULT_TITLE_Y = -200;
constexpr double RESULT_REWARD_Y = -152;
constexpr double RESULT_EXP_Y = -78;
constexpr double RESULT_THIRD_Y = 62;
constexpr double RESULT_BUTTON_Y = 152;
// The columns are 220 apart, which leaves a gap of 20 beside a 200-wide line: the left one ends at
// -5 and the right one starts at 15.
constexpr double RESULT_LEFT_X = -205;
constexpr double RESULT_RIGHT_X = 15;
constexpr double RESULT_NUM_SCALE = 0.6;
constexpr double RESULT_BAR_SCALE = 1.3;

std::string resultFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

std::string resultTitle() {
    if (Lang::isKorean()) return "전투 결과";
    if (Lang::isJapanese()) return "戦闘結果";
    return "Battle Result";
}

// HTML is switched on because `bonusLine` and `vipLine` return text with font tags. The line
// starts empty and left-aligned; callers that want it centred change the alignment afterwards.
platform::TextFieldPtr resultLine(double width, double height, int size) {
    auto text = std::make_shared<platform::TextField>(width, height, "", resultFont(), size, 0xFFFFFF, false);
    text->setIsHtml(true);
    text->setAutoScale(true);
    text->setHAlign(platform::HAlign::LEFT);
    text->setTouchable(false);
    return text;
}

NumObjPtr resultNumber(int digits) {
    auto num = std::make_shared<NumObj>(digits, NumObj::RWB, false, NumObj::CENTER);
    num->setScale(RESULT_NUM_SCALE);
    num->setTouchable(false);
    return num;
}

// The frame number is appended to a fixed run of zeros, so only 0 to 9 keep the four-digit form: 2
// gives "resultIconB0002".
platform::ImagePtr resultIcon(int frame) {
    auto image = std::make_shared<platform::Image>(
        Assets::getFrame(Assets::getPopupCommon(), "resultIconB000" + std::to_string(frame)));
    image->setTouchable(false);
    return image;
}

}  // namespace

// Later children are drawn over earlier ones, so the order of the calls here is the stacking
// order: mask, background, texts, sections, buttons, and the chest overlay on top.
ArenaReseltInter::ArenaReseltInter(InArena& arena, Game& game)
    : mArena(arena), mGame(game), mArena2on2(ArenaMgr::getInstance().isArenaBattle()) {
    const auto atlas = Assets::getPopupCommon();
    mMask = std::make_shared<platform::Quad>(RESULT_MASK_W, RESULT_MASK_H, 0x000000);
    mMask->setPosition(-RESULT_MASK_W / 2, -RESULT_MASK_H / 2);
    mMask->setAlpha(MASK_ALPHA);
    addChild(mMask);

    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popBgB0000"));
    mBg->setPosition(-mBg->width() / 2, -mBg->height() / 2);
    mBg->setTouchable(false);
    addChild(mBg);
    mBlueBox = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popupBlueBox0000"));
    // The box's top edge lands at -90, 12 above the experience section it backs.
    mBlueBox->setPosition(-mBlueBox->width() / 2, RESULT_EXP_Y - 12);
    mBlueBox->setTouchable(false);
    addChild(mBlueBox);

    mTitleTxt =
        std::make_shared<platform::TextField>(300, 34, resultTitle(), resultFont(), 26, 0xFFCC00, true);
    mTitleTxt->setPosition(-150, RESULT_TITLE_Y);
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

// Scheduled steps capture a raw `this`, and the buttons hold a listener on it, so both must be
// gone before the members are. Running after `destroy` is fine, as `hide` may be repeated.
ArenaReseltInter::~ArenaReseltInter() {
    hide();
}

void ArenaReseltInter::buildRewards() {
    mRewardSp = std::make_shared<platform::Sprite>();
    mRewardSp->setY(RESULT_REWARD_Y);
    auto gold = resultIcon(0);
    gold->setX(RESULT_LEFT_X);
    mRewardSp->addChild(gold);
    mGoldNum = resultNumber(6);
    // Each number stands 48 to the right of its icon, and the bonus line goes below both at 42.
    mGoldNum->setPosition(RESULT_LEFT_X + 48, 6);
    mRewardSp->addChild(mGoldNum);
    mGoldTxt = resultLine(200, 22, 14);
    mGoldTxt->setPosition(RESULT_LEFT_X, 42);
    mRewardSp->addChild(mGoldTxt);

    auto energy = resultIcon(1);
    energy->setX(RESULT_RIGHT_X);
    mRewardSp->addChild(energy);
    mEnergyNum = resultNumber(6);
    mEnergyNum->setPosition(RESULT_RIGHT_X + 48, 6);
    mRewardSp->addChild(mEnergyNum);
    mEnergyTxt = resultLine(200, 22, 14);
    mEnergyTxt->setPosition(RESULT_RIGHT_X, 42);
    mRewardSp->addChild(mEnergyTxt);
    addChild(mRewardSp);
}

void ArenaReseltInter::buildExp() {
    mExpSp = std::make_shared<platform::Sprite>();
    mExpSp->setY(RESULT_EXP_Y);
    auto exp = resultIcon(2);
    exp->setX(RESULT_LEFT_X);
    mExpSp->addChild(exp);
    mExpNum = resultNumber(6);
    mExpNum->setPosition(RESULT_LEFT_X + 48, 6);
    mExpSp->addChild(mExpNum);
    mExpTxt = resultLine(200, 22, 14);
    mExpTxt->setPosition(RESULT_RIGHT_X, 10);
    mExpSp->addChild(mExpTxt);
    // Both bars are created for either battle type, so `cancel` can stop the whole array without
    // null checks; the second is merely hidden in a stage battle.
    for (int slot = 0; slot < 2; ++slot) {
        auto bar = std::make_shared<DuziExp>(slot);
        bar->setScale(RESULT_BAR_SCALE);
        bar->setPosition(slot == 0 ? RESULT_LEFT_X + 10 : RESULT_RIGHT_X + 10, 58);
        // A stage battle is fought by the main dinobot alone.
        bar->setVisible(slot == 0 || mArena2on2);
        mExpSp->addChild(bar);
        mDuziExp[static_cast<std::size_t>(slot)] = bar;
    }
    addChild(mExpSp);
}

void ArenaReseltInter::buildVip() {
    mVipSp = std::make_shared<platform::Sprite>();
    mVipSp->setY(RESULT_THIRD_Y);
    mVipTxt = resultLine(400, 30, 18);
    mVipTxt->setHAlign(platform::HAlign::CENTER);
    mVipTxt->setPosition(-200, 0);
    mVipSp->addChild(mVipTxt);
    addChild(mVipSp);
    // The tier section of an arena battle exists empty, so both layouts answer the same calls.
    mTierSp = std::make_shared<platform::Sprite>();
    // `init` and `ani4` clear this mark's filter in either battle type, so it has to exist even
    // where it is not displayed.
    mTierMark =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getPopupCommon(), "tierMarkM", 5));
    mTierNum = resultNumber(5);
    mRankNum = resultNumber(5);
}

void ArenaReseltInter::buildTier() {
    mTierSp = std::make_shared<platform::Sprite>();
    mTierSp->setY(RESULT_THIRD_Y - 8);
    mTierMark =
        std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getPopupCommon(), "tierMarkM", 5));
    // The mark must not run as an animation: its frame stands for a tier and is set by the
    // sequence.
    mTierMark->pause();
    mTierMark->setX(RESULT_LEFT_X + 10);
    mTierMark->setTouchable(false);
    mTierSp->addChild(mTierMark);
    mTierNum = resultNumber(5);
    mTierNum->setPosition(RESULT_LEFT_X + 70, 14);
    mTierSp->addChild(mTierNum);
    auto rank = resultIcon(3);
    rank->setPosition(RESULT_RIGHT_X + 10, 6);
    mTierSp->addChild(rank);
    mRankNum = resultNumber(5);
    mRankNum->setPosition(RESULT_RIGHT_X + 60, 14);
    mTierSp->addChild(mRankNum);
    addChild(mTierSp);
    // Counterpart of the empty tier section in `buildVip`: these stay off the display list, but
    // `init` hides the section and `cancel` ends its tweens without a null check.
    mVipSp = std::make_shared<platform::Sprite>();
    mVipTxt = resultLine(400, 30, 18);
}

// Needs `mBtnSp` to exist already. Joining `mButtons` is what gets a button its click listener,
// its removal in `hide` and its showing in `ani4`.
CommonBtnPtr ArenaReseltInter::addButton(const char* labelId, double x) {
    auto button = std::make_shared<CommonBtn>(labelId);
    button->setPosition(x, 0);
    mBtnSp->addChild(button);
    mButtons.push_back(button);
    return button;
}

void ArenaReseltInter::buildButtons() {
    mBtnSp = std::make_shared<platform::Sprite>();
    mBtnSp->setY(RESULT_BUTTON_Y);
    // The buttons not made for this battle type stay null, so code that uses them must test the
    // type or the pointer first.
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
    auto mask = std::make_shared<platform::Quad>(RESULT_MASK_W, RESULT_MASK_H, 0x000000);
    mask->setPosition(-RESULT_MASK_W / 2, -RESULT_MASK_H / 2);
    mask->setAlpha(MASK_ALPHA);
    mRewardBoxSp->addChild(mask);
    auto bg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "boxBg0000"));
    bg->setPosition(-bg->width() / 2, -bg->height() / 2);
    mRewardBoxSp->addChild(bg);
    for (int i = 0; i < 3; ++i) {
        auto box = std::make_shared<RewardBox>();
        // Indexes 0, 1 and 2 give -130, 0 and 130, which centres the row.
        box->setX((i - 1) * 130.0);
        box->init();
        mRewardBoxSp->addChild(box);
        mRewardBoxes[static_cast<std::size_t>(i)] = box;
    }
    auto caption = resultLine(360, 30, 18);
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
    // A streak of 0 or less leaves only the VIP part. In English, 10 and 5 give "VIP 10% "
    // followed by a coloured "+winning 5%", while 10 and 0 give "VIP 10% Bonus".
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

// The plus sign is written unconditionally, so the caller must pass a gain above 0, as `stageAni3`
// does.
std::string ArenaReseltInter::vipLine(int d) {
    const std::string points = std::to_string(d);
    if (Lang::isKorean()) return "<font color='#FFCC00'>VIP 포인트 +" + points + "</font> 획득!";
    if (Lang::isJapanese()) return "<font color='#FFCC00'>VIP ポイント +" + points + "</font> 獲得!";
    return "Obtained <font color='#FFCC00'>+" + points + " VIP points!</font>";
}

// ---- lifecycle ----

void ArenaReseltInter::cancel() {
    // Steps, fades and counts are all started with this panel as owner, so this one call ends the
    // pending step along with them.
    Tween::killOwnedBy(this);
    for (const auto& object :
         std::initializer_list<platform::DisplayObjectPtr>{mMask, mRewardSp, mExpSp, mVipSp, mTierSp, mBtnSp,
                                                           mGoldNum, mEnergyNum, mExpNum, mTierNum, mRankNum})
        Tween::killTweensOf(object);
    // The flash filter is made on the first tier change, so until then there is nothing to stop.
    if (mTierFlash) Tween::killTweensOf(mTierFlash);
    // The bars' climbs are started through `DuziExp::init`, which is not given this panel as
    // owner, so they are stopped one by one.
    for (const auto& bar : mDuziExp) bar->stop();
}

void ArenaReseltInter::init() {
    // Has to come before anything is scheduled: later it would end the new sequence too, and
    // without it an old step could run in the middle of the new one.
    cancel();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    mMask->setAlpha(0);
    Tween::to(mMask, MASK_T, {{"alpha", MASK_ALPHA}}, {.owner = this});
    // Sections start hidden because each step reveals its own through `fadeIn`; a reopened panel
    // would otherwise show the last battle's results at once.
    for (const auto& section : {mRewardSp, mExpSp, mVipSp, mTierSp, mBtnSp, mRewardBoxSp})
        section->setVisible(false);
    // A sequence cut short during the flash leaves the filter on the mark, since `cancel` stops
    // the tween but does not take the filter off.
    mTierMark->setFilter(nullptr);
    // Calling `init` again without a `hide` between must not add the listeners a second time.
    if (!mArmed) {
        mArmed = true;
        for (const auto& button : mButtons)
            button->addEventListener(platform::Event::TRIGGERED, this, &ArenaReseltInter::clickHandler);
    }
    setVisible(true);
    Tween::delayedCall(
        ANI1_T, [this] { ani1(); }, this);
}

// The steps before the `mArmed` test run on each call, so a repeated `hide` still stops and hides
// the panel, and only the listener removal is skipped.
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
    // The mark lets go of the filter first; otherwise its own reference would keep the filter
    // alive after the reset below.
    if (mTierMark) mTierMark->setFilter(nullptr);
    mTierFlash.reset();
    mTitleTxt->setFilter(nullptr);
}
