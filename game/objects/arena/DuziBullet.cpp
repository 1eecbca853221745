/*
 * Runs one shot through repeated launches: init stores the attack and starts the trail, move steps
 * the flight, hide rests it and destroy frees its parts. The shot must be positioned before init,
 * which copies its x and y to the emitter. The trail is no child of the shot, so move carries the
 * emitter along by hand.
 */
#include "objects/arena/DuziBullet.hpp"

#include <utility>

#include "Assets.hpp"
#include "gameManager/DuziMgr.hpp"
#include "platform/animation/Juggler.hpp"

DuziBullet::DuziBullet(bool myFlag, std::string code, platform::ParticleSystemPtr trail, int slot)
    : mDuziCode(std::move(code)), mMyFlag(myFlag), mSlot(slot), mPs(std::move(trail)) {
    if (mPs) platform::Juggler::defaultJuggler().add(mPs);
    // Any other code gets no picture or box and keeps speed 0, so move leaves such a shot where it
    // stands.
    if (mDuziCode != DuziMgr::BRACHIO) return;
    mBullet = std::make_shared<platform::Image>(Assets::getFrame(Assets::getArena2(), "iceShot0000"));
    mBullet->setPivotX(mBullet->imageWidth() / 2);
    mBullet->setPivotY(mBullet->imageHeight() / 2);
    mBullet->setTouchable(false);
    addChild(mBullet);
    mQd = std::make_shared<platform::Quad>(mBullet->imageWidth(), mBullet->imageHeight());
    mQd->setPivotX(mBullet->imageWidth() / 2);
    mQd->setPivotY(mBullet->imageHeight() / 2);
    mQd->setAlpha(0);
    mQd->setTouchable(false);
    addChild(mQd);
    mSpd = myFlag ? SPEED : -SPEED;
}

DuziBullet::~DuziBullet() {
    destroy();
}

void DuziBullet::init(const AttackValue& attack) {
    mAttArr = attack;
    mTi = ARM_STEPS;
    mChkFlag = false;
    if (!mPs) return;
    mPs->setEmitterPosition(x(), y());
    mPs->start();
}

void DuziBullet::move() {
    if (mTi > 0) {
        mTi -= 1;
        // mTi goes 4, 3, 2, 1, 0, so the fourth call arms the shot, just before that step's
        // flight.
        if (mTi <= 0) mChkFlag = true;
    }
    setX(x() + mSpd * speedMul);
    if (mPs) mPs->setEmitterX(x());
}

void DuziBullet::hide() {
    setVisible(false);
    if (mPs) mPs->stop();
}

void DuziBullet::destroy() {
    if (mPs) {
        platform::Juggler::defaultJuggler().remove(mPs.get());
        mPs->removeFromParent(false);
        mPs->dispose();
        mPs.reset();
    }
    for (platform::DisplayObjectPtr part :
         {platform::DisplayObjectPtr(mBullet), platform::DisplayObjectPtr(mQd)}) {
        if (!part) continue;
        part->removeFromParent(false);
        part->dispose();
    }
    mBullet.reset();
    mQd.reset();
}
