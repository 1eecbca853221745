#include "objects/arena/ACenterTxt.hpp"

#include "Assets.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

namespace Ease = platform::Ease;
using platform::Tween;

ACenterTxt::ACenterTxt() {
    const auto atlas = Assets::getArena();
    mBar = std::make_shared<platform::Image>(Assets::getFrame(atlas, "warningLine0000"));
    // Pivots in the middle, so the bar opens and closes about its centre line.
    mBar->setPivotX(mBar->imageWidth() * 0.5);
    mBar->setPivotY(mBar->imageHeight() * 0.5);
    mBar->setScaleX(BAR_WIDTH / mBar->imageWidth());
    mBar->setScaleY(barScale(1));
    mBar->setTouchable(false);
    addChild(mBar);

    mWord = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "warningTxt", TXT_TIER_UP + 1));
    mWord->pause();
    mWord->setPivotX(mWord->imageWidth() * 0.5);
    mWord->setPivotY(mWord->imageHeight() * 0.5);
    mWord->setTouchable(false);
    addChild(mWord);

    mFlash = std::make_shared<platform::BrightnessFilter>(1);
    setTouchable(false);
    setVisible(false);
}

ACenterTxt::~ACenterTxt() {
    cancel();
}

double ACenterTxt::barScale(double share) const {
    // The bar's picture is stretched to 107 px: its open height counts from that.
    return share * BAR_HEIGHT / mBar->imageHeight();
}

double ACenterTxt::barOpen() const {
    return mBar->scaleY() / barScale(1);
}

void ACenterTxt::setBarOpen(double share) {
    mBar->setScaleY(barScale(share));
}

void ACenterTxt::cancel() {
    Tween::killOwnedBy(this);
    Tween::killTweensOf(mWord);
    Tween::killTweensOf(mBar);
    if (mFlash) Tween::killTweensOf(mFlash);
}

void ACenterTxt::init(int kind) {
    if (!mFlash) return;
    cancel();
    setVisible(true);
    mWord->setFilter(nullptr);
    mWord->setCurrentFrame(kind);
    if (kind == TXT_READY)
        playReady();
    else if (kind == TXT_WIN || kind == TXT_LOSE || kind == TXT_TIER_UP)
        playGrow();
    else
        playSlide();
}

// The word waits off the left edge while the bar opens over 0.2 s.
void ACenterTxt::openBar() {
    mWord->setX(WORD_IN_X);
    mWord->setAlpha(1);
    mWord->setScale(1);
    setBarOpen(0);
    Tween::to(mBar, 0.2, {{"scaleY", barScale(1)}}, {.ease = Ease::circOut, .owner = this});
}

// READY slides in over the opening bar, flashes into START at 1.2 s and is pulled out; the
// fight itself starts at 2.0 s while START leaves.
void ACenterTxt::playReady() {
    openBar();
    Tween::delayedCall(
        0.2,
        [this] {
            Tween::to(mWord, 0.3, {{"x", 0.0}}, {.ease = Ease::backOut, .owner = this});
            Tween::delayedCall(
                1.0,
                [this] {
                    mWord->setCurrentFrame(TXT_START);
                    mFlash->setBrightness(1);
                    mWord->setFilter(mFlash);
                    Tween::to(mFlash, 0.3, {{"brightness", 0.0}}, {.owner = this});
                    SoundMgr::getInstance().playSound(SoundMgr::SOUND_READY_START);
                    Tween::delayedCall(
                        0.5,
                        [this] {
                            Tween::to(mWord, 0.3, {{"x", WORD_OUT_X}}, {.ease = Ease::backIn, .owner = this});
                            Tween::delayedCall(
                                0.3, [this] { close(0.2); }, this);
                        },
                        this);
                },
                this);
        },
        this);
}

// WIN, LOSE and TIER UP: the bar stays shut; the word alone grows in washed white, settles,
// holds and shrinks away.
void ACenterTxt::playGrow() {
    mWord->setX(0);
    mWord->setAlpha(0);
    mWord->setScale(1);
    mFlash->setBrightness(1);
    mWord->setFilter(mFlash);
    setBarOpen(0);
    Tween::to(mWord, 0.2, {{"scale", 2.0}, {"alpha", 1.0}}, {.owner = this});
    Tween::delayedCall(
        0.2,
        [this] {
            Tween::to(mFlash, 0.1, {{"brightness", 0.0}}, {.owner = this});
            Tween::to(mWord, 0.1, {{"scale", 1.45}}, {.owner = this});
            Tween::delayedCall(
                1.5,
                [this] {
                    Tween::to(mWord, 0.2, {{"scale", 0.1}, {"alpha", 0.0}}, {.owner = this});
                    Tween::delayedCall(
                        0.2, [this] { close(0.2); }, this);
                },
                this);
        },
        this);
}

// Any other word crosses the open bar, lingering in the middle.
void ACenterTxt::playSlide() {
    openBar();
    Tween::delayedCall(
        0.2,
        [this] {
            Tween::to(mWord, 1.5, {{"x", WORD_OUT_X}}, {.ease = Ease::slowMo(0.8, 0.9), .owner = this});
            Tween::delayedCall(
                1.5, [this] { close(0.2); }, this);
        },
        this);
}

void ACenterTxt::close(double hideAfter) {
    mWord->setFilter(nullptr);
    Tween::to(mBar, 0.2, {{"scaleY", 0.0}}, {.ease = Ease::circIn, .owner = this});
    Tween::delayedCall(
        hideAfter, [this] { setVisible(false); }, this);
}

void ACenterTxt::destroy() {
    cancel();
    setVisible(false);
    if (mWord) mWord->setFilter(nullptr);
    mFlash.reset();
}
