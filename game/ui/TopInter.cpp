/*
 * Builds and runs the resource bar above the base screen. The constructor lays out the parts once;
 * after that, showing the bar copies the account's balances, nickname and tier into them, and
 * single balance changes arrive through the setters while it is visible. An animated show ends in
 * the same init that a plain show calls directly, so both leave the bar at y 0 with its buttons
 * armed. Taps share one handler, which reads the back button's mode and often sets a new one by
 * calling show again.
 */
#include "ui/TopInter.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/DataMgr.hpp"
#include "gameManager/SaveMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/NumObj.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "screens/InGame.hpp"
#include "ui/GameShopInter.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

using platform::Tween;

namespace {

// Korean frames 0 and 1, English 2 and 3, Japanese 4 and 5.
int topLangFrame() {
    if (Lang::isKorean()) return 0;
    if (Lang::isJapanese()) return 4;
    return 2;
}

// Pads the frame number to the four digits the atlas names use, so "selectBtn" with 2 gives
// "selectBtn0002". The frame must lie between 0 and 9999, because the padding count is unsigned.
std::string topFrameName(const std::string& name, int frame) {
    const std::string digits = std::to_string(frame);
    return name + std::string(4 - digits.size(), '0') + digits;
}

// Takes two neighbouring frames of the current language, for English 2 and 3. The button is closed
// to touches because a transparent button laid over it receives the taps.
std::shared_ptr<platform::Button> topLangButton(const std::string& name) {
    const auto atlas = Assets::getPopupGame();
    const int frame = topLangFrame();
    auto button = std::make_shared<platform::Button>(Assets::getFrame(atlas, topFrameName(name, frame)), "",
                                                     Assets::getFrame(atlas, topFrameName(name, frame + 1)));
    button->setTouchable(false);
    return button;
}

std::shared_ptr<platform::Button> topArtButton(const std::string& frame, double x, double y) {
    auto button = std::make_shared<platform::Button>(Assets::getFrame(Assets::getPopupGame(), frame));
    button->setPosition(x, y);
    return button;
}

}  // namespace

TopInter::TopInter(Game& game, InGame& base) : mGame(game), mInGame(base) {
    draw();
    setVisible(false);
}

// The slide, the delayed init and the counting tweens are all owned by the bar, and some hold
// callbacks that capture it, so they must end before it is destroyed.
TopInter::~TopInter() {
    Tween::killOwnedBy(this);
}

void TopInter::draw() {
    const auto atlas = Assets::getPopupGame();
    // The left button stays put, the middle group moves by the fix and the right panel by twice
    // the fix. With a fix of 40, gold sits at x 160 and the panel at 700.
    const double fix = StageMetrics::WIDTH_FIX();
    auto bg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "topBg0000"));
    bg->setX(fix);
    bg->setTouchable(false);
    addChild(bg);

    mSelectBtn = topLangButton("selectBtn");
    mSelectBtn->setPosition(8, 3);
    addChild(mSelectBtn);
    mMainBtn = topLangButton("mainBtn");
    mMainBtn->setPosition(8, 3);
    mMainBtn->setVisible(false);
    addChild(mMainBtn);
    // An invisible touch area over both back buttons, added after them so that it lies on top. One
    // listener therefore serves both modes, whichever picture is showing.
    mMainRealBtn = topArtButton("mainRealBtn0000", 8, 3);
    mMainRealBtn->setAlpha(0);
    addChild(mMainRealBtn);

    // Creates a counter, stores it in the member passed by reference and adds it to the bar. It
    // ignores touches, so it takes none from the button beside it.
    auto counter = [this](std::shared_ptr<NumObj>& num, int digits, int style, double x) {
        num = std::make_shared<NumObj>(digits, style, false, NumObj::LEFT);
        num->setPosition(x, 11);
        num->setTouchable(false);
        addChild(num);
    };
    mGoldBtn = topArtButton("goldBtn0000", 120 + fix, 7);
    addChild(mGoldBtn);
    counter(mGoldNum, 8, NumObj::GYM, 146 + fix);
    mCashBtn = topArtButton("cashBtn0000", 285 + fix, 7);
    addChild(mCashBtn);
    counter(mCashNum, 6, NumObj::GBM, 311 + fix);
    auto energyIcon = std::make_shared<platform::Image>(Assets::getFrame(atlas, "energyIcon0000"));
    energyIcon->setPosition(420 + fix, 7);
    energyIcon->setTouchable(false);
    addChild(energyIcon);
    counter(mEnergyNum, 6, NumObj::GPM, 446 + fix);
    mSetupBtn = topArtButton("setupBtn0000", 560 + fix, 5);
    addChild(mSetupBtn);

    const double panel = 620 + 2 * fix;
    mUserInfoBtn = topArtButton("userInfoBtn0000", panel, 3);
    // The panel is only a picture here: the transparent button added last, stretched to 150, takes
    // its taps.
    mUserInfoBtn->setScaleWhenDown(1);
    mUserInfoBtn->setTouchable(false);
    addChild(mUserInfoBtn);
    mTierMark = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "tierMarkS", 5), 1);
    // The popups' tier art, at two thirds for the bar.
    mTierMark->setScale(2.0 / 3.0);
    mTierMark->setPosition(panel + 2, 6);
    mTierMark->setTouchable(false);
    addChild(mTierMark);
    mTierNum = std::make_shared<NumObj>(5, NumObj::CBS, false, NumObj::CENTER);
    mTierNum->setPosition(panel + 70, 25);
    mTierNum->setTouchable(false);
    addChild(mTierNum);
    mUserNickTxt = std::make_shared<platform::TextField>(
        140, 24, "", Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO, 16, 0xFFFFFF);
    mUserNickTxt->setPosition(panel + 34, 2);
    mUserNickTxt->setAutoScale(true);
    mUserNickTxt->setFilter(std::make_shared<platform::GlowFilter>(0x0b1426, 1, 3, 3, 2));
    mUserNickTxt->setTouchable(false);
    addChild(mUserNickTxt);
    mCharRealBtn = topArtButton("mainRealBtn0000", panel, 3);
    mCharRealBtn->setWidth(150);
    mCharRealBtn->setAlpha(0);
    addChild(mCharRealBtn);
}

void TopInter::fill() {
    const DataMgr& data = DataMgr::getInstance();
    // A count still running would go on writing its own numbers over the fresh balances, so it is
    // ended first.
    Tween::killTweensOf(mGoldNum);
    Tween::killTweensOf(mCashNum);
    Tween::killTweensOf(mEnergyNum);
    mGoldNum->setNum(data.getGold());
    mCashNum->setNum(data.getJewel());
    mEnergyNum->setNum(data.getEnergy());
    mUserNickTxt->setText(SaveMgr::getInstance().getNick().value_or(""));
    // The tier is held within the frames the mark has: with five frames, a tier of 7 shows frame 4
    // and -1 shows frame 0.
    mTierMark->setCurrentFrame(std::clamp(data.tier(), 0, mTierMark->numFrames() - 1));
    mTierNum->setNum(data.tierscore());
}

void TopInter::showMode() {
    mSelectBtn->setVisible(mMainType == 0);
    mMainBtn->setVisible(mMainType != 0);
}

// Reached directly from a plain show, or from the delayed call at the end of the slide, whose
// handle is dropped here. Ending the y tween first keeps a slide in either direction from moving
// the bar off y 0 again.
void TopInter::init() {
    mPendingInit = nullptr;
    Tween::killTweensOf(this, {"y"});
    setY(0);
    // Calling init repeatedly must not register the listeners twice. The buttons listed here have
    // to match those in destroyEvent.
    if (!mArmed) {
        mArmed = true;
        for (auto* button : {&mMainRealBtn, &mCharRealBtn, &mGoldBtn, &mCashBtn, &mSetupBtn})
            (*button)->addEventListener(platform::Event::TRIGGERED, this, &TopInter::onTap);
    }
    fill();
    showMode();
    setVisible(true);
}

void TopInter::show(bool animate, int mode) {
    if (mode > -1) mMainType = mode;
    // An init left from an earlier animated show would cut the new slide short. With shows at 0
    // and 0.2 s, the old call would put the bar at y 0 at 0.3 s, while the new slide runs until
    // 0.5 s.
    if (mPendingInit) mPendingInit->kill();
    mPendingInit = nullptr;
    if (!animate) {
        init();
        return;
    }
    // The values are filled in before the slide so that the bar comes in with current numbers;
    // init reads them once more at the end.
    fill();
    showMode();
    setVisible(true);
    setY(HIDDEN_Y);
    Tween::to(this, SLIDE_TIME, {{"y", 0.0}}, {.ease = platform::Ease::circOut, .owner = this});
    // The buttons answer only once the slide is over.
    mPendingInit = Tween::delayedCall(
        SLIDE_TIME, [this] { init(); }, this);
}

void TopInter::hide(bool animate) {
    destroyEvent();
    // A show still sliding in must not arm the buttons of a bar that is going away.
    if (mPendingInit) mPendingInit->kill();
    mPendingInit = nullptr;
    Tween::killTweensOf(this, {"y"});
    if (!animate) {
        setVisible(false);
        return;
    }
    // The bar stays visible until the slide is over, so balance changes during it are still
    // counted.
    Tween::to(this, SLIDE_TIME, {{"y", HIDDEN_Y}},
              {.ease = platform::Ease::circOut, .onComplete = [this] { setVisible(false); }, .owner = this});
}

void TopInter::destroyEvent() {
    if (!mArmed) return;
    mArmed = false;
    for (auto* button : {&mMainRealBtn, &mCharRealBtn, &mGoldBtn, &mCashBtn, &mSetupBtn})
        (*button)->removeEventListener(platform::Event::TRIGGERED, this, &TopInter::onTap);
}

void TopInter::count(NumObj& counter, int value, bool animate) {
    // A hidden bar can drop the change because the next show reads every balance afresh through
    // fill.
    if (!visible()) return;
    // Without this, two tweens could write to the same counter when balances change in quick
    // succession.
    Tween::killTweensOf(&counter);
    if (animate)
        Tween::to(&counter, COUNT_TIME, {{"num", static_cast<double>(value)}},
                  {.ease = platform::Ease::circOut, .owner = this});
    else
        counter.setNum(value);
}

void TopInter::setGold(int value, bool animate) {
    count(*mGoldNum, value, animate);
}

// The jewel balance is the number beside the cash button, as in fill.
void TopInter::setJewel(int value, bool animate) {
    count(*mCashNum, value, animate);
}

void TopInter::setEnergy(int value, bool animate) {
    count(*mEnergyNum, value, animate);
}

void TopInter::onTap(platform::Event& event) {
    SoundMgr& sound = SoundMgr::getInstance();
    const auto* target = event.currentTarget();
    if (target == mMainRealBtn.get()) {
        // Mode 0 asks for a screen change through an event. Any other mode returns the base to its
        // main view, and the show call then sets the mode back to 0.
        if (mMainType == 0) {
            sound.playSound(SoundMgr::SOUND_CLICK);
            NavigationEvent change = NavigationEvent::changeScreen("gameToSelect");
            dispatchEvent(change);
            return;
        }
        mInGame.gotoMainMenu();
        sound.playSound(SoundMgr::SOUND_POP_CLOSE);
        show(false, 0);
    } else if (target == mCharRealBtn.get()) {
        mGame.gotoMainMenu();
        mGame.showCustomPopup("rank");
        // Coming after gotoMainMenu, this leaves the mode at 1 whatever that call did, so the next
        // back tap returns to the main view instead of leaving the base.
        show(false, 1);
        sound.playSound(SoundMgr::SOUND_CLICK);
    } else if (target == mGoldBtn.get() || target == mCashBtn.get()) {
        // Both currency buttons lead to the gold tab. An open shop just switches tabs; otherwise
        // the base goes to its main view before the shop is set as the interface.
        if (mInGame.getNowInter() != InGame::INTER_SHOP) {
            mGame.gotoMainMenu();
            mInGame.setInterface(InGame::INTER_SHOP, GameShopInter::SELECT_GOLD);
        } else {
            mInGame.changeShopToGold();
        }
        sound.playSound(SoundMgr::SOUND_CLICK);
    } else if (target == mSetupBtn.get()) {
        mGame.gotoMainMenu();
        mGame.showCustomPopup("setup");
        sound.playSound(SoundMgr::SOUND_CLICK);
        show(false, 1);
    }
}
