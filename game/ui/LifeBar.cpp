/*
 * Shows HP as two sliding bars and a number. `setBar` moves the front bar at once and lets the
 * trailing bar and the number follow by tween, so the gap between the bars shows the loss.
 * `setActive` only swaps frames and leaves positions alone.
 */
#include "ui/LifeBar.hpp"

#include <algorithm>
#include <cmath>

#include "Assets.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

namespace {

// Paused, because the frames are separate pictures, not an animation.
platform::MovieClipPtr barClip(const std::vector<platform::TexturePtr>& frames, int frame) {
    auto clip = std::make_shared<platform::MovieClip>(frames);
    clip->pause();
    clip->setCurrentFrame(frame);
    clip->setTouchable(false);
    return clip;
}

}  // namespace

LifeBar::LifeBar(bool clip, bool digitsFlipped) {
    auto atlas = Assets::getArena();
    const auto frames = Assets::getFrames(atlas, "lifeBar", 7);
    mBg = barClip(frames, FRAME_BG);
    mBar1 = barClip(frames, FRAME_BAR1);
    mBar2 = barClip(frames, FRAME_BAR2);
    mCover = std::make_shared<platform::Image>(Assets::getFrame(atlas, "lifeBar0006"));
    mCover->setTouchable(false);
    mStaNumObj = std::make_shared<NumObj>(5, NumObj::BBSS, false, NumObj::CENTER);
    mStaNumObj->setTouchable(false);
    // The number's box is centred on its place.
    mStaNumObj->setPivotX(mStaNumObj->width() / 2);
    mStaNumObj->setPivotY(mStaNumObj->height() / 2);
    mStaNumObj->setPosition(NUM_X, NUM_Y);
    // Mirroring turns the digits about their pivot, and the place shifts from 126 to 150 to suit
    // the mirrored bar.
    if (digitsFlipped) {
        mStaNumObj->setScaleX(-1);
        mStaNumObj->setX(NUM_FLIPPED_X);
    }
    // Later children draw on top: the front bar hides the trailing one until that lags behind, and
    // the cover lies over both.
    for (const platform::DisplayObjectPtr& child :
         std::initializer_list<platform::DisplayObjectPtr>{mBg, mBar1, mBar2, mCover, mStaNumObj})
        addChild(child);
    if (clip) setClipRect(platform::Rectangle{0, 0, mBg->width(), mBg->height()});
}

LifeBar::~LifeBar() {
    destroy();
}

void LifeBar::setBar(double ratio, int hp, bool tween) {
    // A fighter knocked below 0 HP shows an empty bar and 0, never a bar past the frame; a
    // ratio that is no number (no maximum HP) shows empty too.
    const double held = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    // A quarter of the HP left gives 240 * 0.75, a shift of 180.
    const double x = bwidth * (1 - held);
    const int shown = std::max(0, hp);
    mBar2->setX(x);
    if (!tween) {
        // A tween still running would overwrite the values set here.
        destroy();
        mBar1->setX(x);
        mStaNumObj->setNum(shown);
        return;
    }
    platform::Tween::to(mBar1, BAR_TIME, {{"x", x}});
    platform::Tween::to(mStaNumObj, NUM_TIME, {{"num", static_cast<double>(shown)}},
                        {.ease = platform::Ease::circOut});
}

void LifeBar::setActive(bool on) {
    mActive = on;
    // Each inactive frame directly follows its active one, so the pairs are 0 and 1, 2 and 3, 4
    // and 5.
    const int shift = on ? 0 : 1;
    mBg->setCurrentFrame(FRAME_BG + shift);
    mBar1->setCurrentFrame(FRAME_BAR1 + shift);
    mBar2->setCurrentFrame(FRAME_BAR2 + shift);
}

void LifeBar::destroy() {
    if (mBar1) platform::Tween::killTweensOf(mBar1);
    if (mStaNumObj) platform::Tween::killTweensOf(mStaNumObj);
}
