/*
 * Shows one star as earned, hidden or newly won, depending on the state given to `init`. A newly
 * won star waits hidden, then `showUp` shrinks and turns it into place and `flare` lets its glow
 * grow and fade. These steps are all owned by the star, so `cancel` stops the sequence wherever it
 * stands.
 */
#include "objects/stage/StageStar.hpp"

#include "Assets.hpp"
#include "gameManager/DataMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"

namespace {

template <class T>
void centreStarPart(T& object) {
    // Centred pivots make the star and its glow scale and turn about their middle.
    object.setPivotX(object.width() / 2);
    object.setPivotY(object.height() / 2);
}

}  // namespace

StageStar::StageStar() {
    const auto atlas = Assets::getStage();
    mStar = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "star", EARNED_FRAME + 1), 1);
    mStar->setTouchable(false);
    centreStarPart(*mStar);
    addChild(mStar);
    mEff = std::make_shared<platform::Image>(Assets::getFrame(atlas, "lightEff0000"));
    mEff->setBlendMode(platform::BlendMode::ADD);
    mEff->setTouchable(false);
    centreStarPart(*mEff);
    addChild(mEff);
    setTouchable(false);
}

StageStar::~StageStar() {
    platform::Tween::killOwnedBy(this);
}

void StageStar::init(int state) {
    // Without this, an appearance scheduled by an earlier state could still show a star that is
    // now locked.
    cancel();
    if (state == DataMgr::STAGE_UNLOCK) {
        setVisible(true);
        mEff->setVisible(false);
        mStar->setCurrentFrame(EARNED_FRAME);
        // A cancelled settling may have left the star turned or enlarged.
        setRotation(0);
        setScale(1);
        return;
    }
    setVisible(false);
    if (state == DataMgr::STAGE_UNLOCK_ANI)
        platform::Tween::delayedCall(
            SHOW_DELAY, [this] { showUp(); }, this);
}

void StageStar::showUp() {
    // The star keeps the clip's first frame until the next visit shows it earned.
    setVisible(true);
    setScale(SHOW_SCALE);
    setRotation(SHOW_ROTATION);
    mEff->setVisible(true);
    mEff->setAlpha(1);
    mEff->setScale(1);
    platform::Tween::to(this, SETTLE_TIME, {{"scale", 1.0}, {"rotation", 0.0}}, {.owner = this});
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_STAR);
    // Same length as the settling tween, so the glow flares as the star comes to rest.
    platform::Tween::delayedCall(
        SETTLE_TIME, [this] { flare(); }, this);
}

void StageStar::flare() {
    mEff->setScale(GLOW_FROM_SCALE);
    mEff->setAlpha(1);
    // The glow is the target but the star is the owner, so `cancel` catches this tween too.
    platform::Tween::to(mEff.get(), SETTLE_TIME, {{"scale", GLOW_TO_SCALE}, {"alpha", 0.0}}, {.owner = this});
}

void StageStar::cancel() {
    platform::Tween::killOwnedBy(this);
}

void StageStar::dispose() {
    cancel();
    platform::Sprite::dispose();
}
