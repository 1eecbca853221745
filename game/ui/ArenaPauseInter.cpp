/*
 * Lays out a panel around its own origin and shows or hides it together with its two listeners.
 * init and hide are the pair that does this, and mArmed keeps a repeated call from adding or
 * removing the listeners twice. Main only opens a confirmation and leaves the panel armed, while
 * Continue hides the panel and hands control back to the battle screen.
 */
#include "ui/ArenaPauseInter.hpp"

#include "Assets.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/events/Event.hpp"
#include "platform/filters/DropShadowFilter.hpp"
#include "screens/InArena.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

namespace {

std::string pauseFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

std::string pauseTitle() {
    if (Lang::isKorean()) return "일시 정지";
    if (Lang::isJapanese()) return "一時停止";
    return "Pause";
}

}  // namespace

ArenaPauseInter::ArenaPauseInter(InArena& arena) : mArena(arena) {
    mCover = std::make_shared<platform::Quad>(COVER_WIDTH, COVER_HEIGHT, 0x000000);
    // Everything is placed from the centre: the 880 by 480 cover runs from -440 to 440 and from
    // -240 to 240, so the owner only has to put the panel's origin at the middle of the stage.
    mCover->setPosition(-COVER_WIDTH / 2, -COVER_HEIGHT / 2);
    mCover->setAlpha(COVER_ALPHA);
    addChild(mCover);

    mBg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "popBgB0000"));
    mBg->setPosition(-mBg->width() / 2, -mBg->height() / 2);
    mBg->setTouchable(false);
    addChild(mBg);

    mTitleTxt = std::make_shared<platform::TextField>(200, 34, pauseTitle(), pauseFont(), 30, 0xFFCC00, true);
    // 17 is half the field's height of 34, which puts the title's middle on TITLE_Y; the tip below
    // subtracts 100 from TIP_Y for the same reason.
    mTitleTxt->setPosition(-100, TITLE_Y - 17);
    mTitleTxt->setAutoScale(true);
    mTitleTxt->setTouchable(false);
    mTitleTxt->setFilter(std::make_shared<platform::DropShadowFilter>(0, 45, 0x000000, 1, 3, 3, 3));
    addChild(mTitleTxt);

    mTipTxt = std::make_shared<platform::TextField>(400, 200, "", pauseFont(), 16, 0xFFFFFF, false);
    mTipTxt->setPosition(-200, TIP_Y - 100);
    mTipTxt->setVAlign(platform::VAlign::CENTER);
    mTipTxt->setTouchable(false);
    addChild(mTipTxt);

    mMainBtn = std::make_shared<CommonBtn>(CommonBtn::STR_MAIN);
    mMainBtn->setPosition(-BUTTON_X, BUTTON_Y);
    addChild(mMainBtn);
    mContinueBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CONTINUE);
    mContinueBtn->setPosition(BUTTON_X, BUTTON_Y);
    addChild(mContinueBtn);

    setVisible(false);
}

ArenaPauseInter::~ArenaPauseInter() {
    hide();
}

void ArenaPauseInter::init() {
    setVisible(true);
    // The tip is set before the armed check, so a repeated init still fetches a tip but adds no
    // second listener.
    mTipTxt->setText(ArenaMgr::getInstance().getTipMsg());
    if (mArmed) return;
    mArmed = true;
    mMainBtn->addEventListener(platform::Event::TRIGGERED, this, &ArenaPauseInter::onMain);
    mContinueBtn->addEventListener(platform::Event::TRIGGERED, this, &ArenaPauseInter::onContinue);
}

void ArenaPauseInter::hide() {
    setVisible(false);
    if (!mArmed) return;
    mArmed = false;
    mMainBtn->removeEventListener(platform::Event::TRIGGERED, this, &ArenaPauseInter::onMain);
    mContinueBtn->removeEventListener(platform::Event::TRIGGERED, this, &ArenaPauseInter::onContinue);
}

void ArenaPauseInter::destroy() {
    mTitleTxt->setFilter(nullptr);
}

// The confirmation's OK leaves for the base screen, from a stage battle too; its Cancel
// leaves the panel and the pause as they are.
void ArenaPauseInter::onMain(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    PopMsg::getInstance().init("warning_end_arena");
}

void ArenaPauseInter::onContinue(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    // Hidden first, so both buttons are already disarmed when the fight resumes.
    hide();
    mArena.continueGame();
}
