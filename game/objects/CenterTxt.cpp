/*
 * Plays a banner as a fixed timeline of tweens and delayed calls. The constructor builds the band,
 * the lettering and one reusable flash filter and leaves them hidden. Each init clears what is
 * still running, resets the start values and schedules the opening, the settling, the shrinking
 * and the closing, each step starting when the one before it is done.
 */
#include "objects/CenterTxt.hpp"

#include "Assets.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

CenterTxt::CenterTxt() {
    const auto atlas = Assets::getPopupCommon();
    mBand = std::make_shared<platform::Image>(Assets::getFrame(atlas, "centerLine0000"));
    // Pivots in the middle, so the band opens and closes about its centre line.
    mBand->setPivotX(mBand->imageWidth() * 0.5);
    mBand->setPivotY(mBand->imageHeight() * 0.5);
    // Scales are worked out from the image's own size, so the band measures 880 by 107 whatever
    // the size of its frame.
    mBand->setScaleX(BAND_WIDTH / mBand->imageWidth());
    mBand->setScaleY(BAND_HEIGHT / mBand->imageHeight());
    mBand->setTouchable(false);
    addChild(mBand);

    mTxt = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "centerTxt"));
    mTxt->pause();
    mTxt->setPivotX(mTxt->imageWidth() * 0.5);
    mTxt->setPivotY(mTxt->imageHeight() * 0.5);
    mTxt->setTouchable(false);
    addChild(mTxt);

    mFlash = std::make_shared<platform::BrightnessFilter>(1);
    setTouchable(false);
    setVisible(false);
}

// The delayed calls are tied to `this` and the tweens to their own targets, so all four must be
// cleared. A call left over from an earlier run would hide the new banner too early.
void CenterTxt::cancel() {
    Tween::killTweensOf(this);
    Tween::killTweensOf(mTxt);
    Tween::killTweensOf(mBand);
    Tween::killTweensOf(mFlash);
}

void CenterTxt::init(int frame) {
    cancel();
    // The band's vertical scale counts from its stretched height.
    const double bandScaleY = BAND_HEIGHT / mBand->imageHeight();
    setVisible(true);
    mTxt->setCurrentFrame(frame);
    // A run cut short leaves its values halfway, so each one the tweens touch is set back here.
    mTxt->setX(0);
    mTxt->setAlpha(0);
    mTxt->setScale(1);
    mFlash->setBrightness(1);
    mTxt->setFilter(mFlash);
    mBand->setScaleY(0);
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_TIER_UP);

    Tween::to(mTxt, 0.2, {{"alpha", 1.0}, {"scale", 2.0}}, {.ease = Ease::circOut});
    // The band opens to 1.2 times its height, about 128, and keeps that until it closes.
    Tween::to(mBand, 0.2, {{"scaleY", 1.2 * bandScaleY}}, {.ease = Ease::circOut});
    Tween::delayedCall(
        0.2,
        [this] {
            Tween::to(mFlash, 0.1, {{"brightness", 0.0}});
            Tween::to(mTxt, 0.1, {{"scale", 1.1}});
        },
        this);
    Tween::delayedCall(
        1.7,
        [this] {
            Tween::to(mTxt, 0.2, {{"scale", 0.1}, {"alpha", 0.0}});
        },
        this);
    Tween::delayedCall(
        1.9,
        [this] {
            // The lettering has just faded out (1.7 + 0.2), so the filter can go without a visible
            // jump.
            mTxt->setFilter(nullptr);
            Tween::to(mBand, 0.2, {{"scaleY", 0.0}}, {.ease = Ease::circIn});
        },
        this);
    Tween::delayedCall(
        2.1, [this] { setVisible(false); }, this);
}
