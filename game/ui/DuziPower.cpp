/*
 * Shows a power ratio as a clipped fill and, while power is on, a lit mark that turns under a
 * looping glow. setPowerBar and setPowerOn take the state from outside; tweens carry the fill and
 * the fade-out, while enterHandler steps the turning and the glow. The lit mark's alpha links
 * them: it decides whether the sound plays and whether enterHandler has anything to move.
 */
#include "ui/DuziPower.hpp"

#include <algorithm>
#include <cmath>

#include "Assets.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/DisplayTweenProperties.hpp"
#include "platform/animation/Tween.hpp"

namespace {

constexpr double FILL_X = 9;
constexpr double FILL_Y = 17;
constexpr double LINE_X = 174;
constexpr double LINE_Y = 14;
constexpr double MARK_X = -18;
constexpr double MARK_Y = -34;
constexpr double GLOW_X = -1;
constexpr double GLOW_Y = -25;

}  // namespace

DuziPower::DuziPower(bool markButton) {
    auto atlas = Assets::getArena();
    auto bg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "powerBarBg0000"));
    bg->setTouchable(false);
    addChild(bg);

    auto fill = std::make_shared<platform::Image>(Assets::getFrame(atlas, "powerBar0000"));
    // The first FILL_START_X pixels of the picture stay outside the clip window, so a full bar is
    // that much narrower. It can't go below 0, because the clamp in setFillWidth needs an upper
    // bound no lower than 0.
    mBarWidth = std::max(0.0, fill->width() - FILL_START_X);
    mPowerSp = std::make_shared<platform::Sprite>();
    mPowerSp->addChild(fill);
    mPowerSp->setPosition(FILL_X, FILL_Y);
    mPowerSp->setTouchable(false);
    addChild(mPowerSp);
    setFillWidth(0);

    auto line = std::make_shared<platform::Image>(Assets::getFrame(atlas, "powerBarLine0000"));
    line->setPosition(LINE_X, LINE_Y);
    line->setTouchable(false);
    addChild(line);

    auto markTexture = Assets::getFrame(atlas, "powerMark0000");
    platform::DisplayObjectPtr mark;
    if (markButton) {
        mPowerBtn = std::make_shared<platform::Button>(markTexture);
        mPowerBtn->setScaleWhenDown(1);
        mark = mPowerBtn;
    } else {
        mPowerMark = std::make_shared<platform::Image>(markTexture);
        mPowerMark->setTouchable(false);
        mark = mPowerMark;
    }
    mark->setPosition(MARK_X, MARK_Y);
    addChild(mark);

    mPowerOnMark = std::make_shared<platform::Image>(Assets::getFrame(atlas, "powerMark0001"));
    // With its pivot in the middle the picture turns in place, and its position is the mark's
    // centre. It takes no touches, so a click reaches the button under it.
    mPowerOnMark->setPivotX(mPowerOnMark->width() / 2);
    mPowerOnMark->setPivotY(mPowerOnMark->height() / 2);
    mPowerOnMark->setPosition(MARK_X + mark->width() / 2, MARK_Y + mark->height() / 2);
    mPowerOnMark->setTouchable(false);
    mPowerOnMark->setAlpha(0);
    addChild(mPowerOnMark);

    mPowerEff =
        std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "circleEff", GLOW_LAST_FRAME + 1));
    mPowerEff->pause();
    mPowerEff->setPosition(GLOW_X, GLOW_Y);
    mPowerEff->setTouchable(false);
    mPowerEff->setAlpha(0);
    addChild(mPowerEff);
    setTouchable(markButton);
}

// The fill and the lit mark may still be fading when the bar that holds the gauge goes.
DuziPower::~DuziPower() {
    platform::Tween::killTweensOf(this);
    platform::Tween::killTweensOf(mPowerOnMark);
    platform::Tween::killTweensOf(mPowerEff);
}

// A gauge out of use is only hidden; this call then leaves its ratio and on state as they were.
void DuziPower::init(bool inUse) {
    mActFlag = inUse;
    setVisible(inUse);
    if (!inUse) return;
    setPowerBar(0, false);
    setPowerOn(false, false);
}

double DuziPower::fillWidth() const {
    return mPowerSp->clipRect() ? mPowerSp->clipRect()->width : 0;
}

void DuziPower::setFillWidth(double width) {
    const double h = mPowerSp->numChildren() ? mPowerSp->getChildAt(0)->height() : 0;
    mPowerSp->setClipRect(platform::Rectangle{FILL_START_X, 0, std::clamp(width, 0.0, mBarWidth), h});
}

void DuziPower::setPowerBar(double ratio, bool tween) {
    // NaN and both infinities become 0, and 1.4 becomes 1. mRatio holds the target at once, while
    // the drawn width may still be on its way.
    mRatio = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    const double width = mBarWidth * mRatio;
    if (!tween) {
        platform::Tween::killTweensOf(this, {"fillWidth"});
        setFillWidth(width);
        return;
    }
    platform::Tween::to(this, FILL_TIME, {{"fillWidth", width}});
}

void DuziPower::setPowerOn(bool on, bool tween) {
    mOn = on;
    // A fade left running would go on pulling the alpha down after the mark is lit again.
    platform::Tween::killTweensOf(mPowerOnMark);
    platform::Tween::killTweensOf(mPowerEff);
    if (on) {
        // Silent when the mark is already fully lit, so repeated calls don't replay the sound; a
        // call that interrupts a fade does play it.
        if (mPowerOnMark->alpha() < 1) SoundMgr::getInstance().playSound(SoundMgr::SOUND_POWER_ON);
        mPowerOnMark->setAlpha(1);
        mPowerEff->setAlpha(1);
    } else if (tween) {
        platform::Tween::to(mPowerOnMark, FADE_TIME, {{"alpha", 0.0}});
        platform::Tween::to(mPowerEff, FADE_TIME, {{"alpha", 0.0}});
    } else {
        mPowerOnMark->setAlpha(0);
        mPowerEff->setAlpha(0);
    }
}

void DuziPower::enterHandler() {
    // Goes by alpha and not by mOn, so the mark keeps turning while it fades out.
    if (!mActFlag || mPowerOnMark->alpha() <= 0) return;
    mPowerOnMark->setRotation(mPowerOnMark->rotation() + TURN);
    const int next = mPowerEff->currentFrame() + 1;
    mPowerEff->setCurrentFrame(next > GLOW_LAST_FRAME ? 0 : next);
}

bool resolveTweenProperty(DuziPower* object, std::string_view name, platform::TweenAccessor& out) {
    // Other names go to the display object overload; the cast keeps this function from calling
    // itself.
    if (name != "fillWidth")
        return resolveTweenProperty(static_cast<platform::DisplayObject*>(object), name, out);
    out.object = object;
    out.get = [](void* o) { return static_cast<DuziPower*>(o)->fillWidth(); };
    out.set = [](void* o, double v) { static_cast<DuziPower*>(o)->setFillWidth(v); };
    out.color = false;
    return true;
}
