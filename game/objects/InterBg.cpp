/*
 * Keeps one backdrop and one looping skeleton animation ready for whichever container asks for
 * them. `lendTo` moves the background into the borrower and then runs `init`, which attaches the
 * animation and starts the fade. `destroy` and an `init` without animation both go through
 * `takeAnimationOff`, which acts only while the animation is still a child here.
 */
#include "objects/InterBg.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "gameManager/AniMgr.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "util/StageMetrics.hpp"

namespace {
constexpr double BACKDROP_SCALE = 1.12;
constexpr double ANI_Y = 229;
constexpr double FADE_IN_TIME = 0.2;
}  // namespace

InterBg::InterBg() {
    mBackdrop = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "interBg0000"));
    mBackdrop->setScale(BACKDROP_SCALE);
    // Opaque: it replaces whatever lies below instead of blending over it.
    mBackdrop->setBlendMode(platform::BlendMode::NONE);
    mBackdrop->setX((StageMetrics::STAGE_WIDTH() - mBackdrop->width()) * 0.5);
    addChild(mBackdrop);
    setVisible(false);
}

bool InterBg::showsAnimation() const {
    return mAni && mAni->parent() == this;
}

void InterBg::init(bool fadeIn, bool withAnimation) {
    // A background that is already visible skips the fade, so a second `init` does not make it
    // blink out and return.
    if (fadeIn && !visible()) {
        setAlpha(0);
        platform::Tween::to(this, FADE_IN_TIME, {{"alpha", 1.0}});
    }
    if (withAnimation) {
        mAni = AniMgr::getInstance().getInter(LOADING_ANI);
        // With no animation to be had, the backdrop is shown alone.
        if (mAni) {
            // Clears the pose left by earlier playing, so "play_01" starts from a known one.
            mAni->skeleton().setToSetupPose();
            // The one animation may be on a screen's background; adding it here moves it.
            addChildAt(mAni, std::min(1, numChildren()));
            mAni->setTouchable(false);
            mAni->setPosition(StageMetrics::STAGE_CENTER_X(), ANI_Y);
            platform::Juggler::defaultJuggler().add(mAni);
            mAni->state().setAnimationByName(0, "play_01", true);
        }
    } else if (mAni) {
        takeAnimationOff();
        mAni = nullptr;
    }
    setVisible(true);
}

void InterBg::destroy() {
    if (mAni) takeAnimationOff();
    setVisible(false);
}

void InterBg::takeAnimationOff() {
    // Whoever holds the animation now keeps it running; only ours is stopped.
    if (mAni->parent() != this) return;
    platform::Juggler::defaultJuggler().remove(mAni.get());
    removeChild(mAni.get());
}

void InterBg::lendTo(platform::DisplayObjectContainer& borrower, int index, bool fadeIn, bool withAnimation) {
    // Needs the background to be owned by a `shared_ptr` already.
    auto self = std::static_pointer_cast<InterBg>(shared_from_this());
    borrower.addChild(self);
    init(fadeIn, withAnimation);
    // Clamped to the borrower's children after the add: index 9 among 4 children becomes 3.
    borrower.setChildIndex(this, std::clamp(index, 0, borrower.numChildren() - 1));
}
