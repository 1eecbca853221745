#pragma once

#include <memory>
#include <string>

#include "objects/ani/AttackValue.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/particles/ParticleSystem.hpp"

/// One ice shot of a Brachiosaurus: its picture, an invisible hit box of the picture's size and
/// a trail of particles that lies beside it in the projectile layer (not inside the shot, so
/// the trail stays where it was emitted). A launched shot flies 12 px a frame towards the
/// opponent and is armed for the hit test on its fourth step. Its origin is the picture's centre.
class DuziBullet : public platform::Sprite {
  public:
    static constexpr double SPEED = 12;
    // Steps a shot flies before it may hit: one launched into the defender's face still travels.
    static constexpr int ARM_STEPS = 4;

    /// Puts the trail on the animation clock; for the Brachiosaurus builds the picture and box.
    /// `slot` is the pool of the projectile layer the shot belongs to (0 or 1).
    DuziBullet(bool myFlag, std::string code, platform::ParticleSystemPtr trail, int slot = 0);
    ~DuziBullet() override;

    /// Launch from where the shot stands, carrying this attack value.
    void init(const AttackValue& attack);
    /// One step: the countdown to arming, then the flight.
    void move();
    /// Back to rest: hidden, the trail emits no more (what it emitted lives out).
    void hide();
    void setSpeedMul(double s) { speedMul = s; }
    /// Takes the trail off the clock and frees it, the picture and the box.
    void destroy();

    const std::string& duziCode() const { return mDuziCode; }
    bool myFlag() const { return mMyFlag; }
    int slot() const { return mSlot; }
    const std::shared_ptr<platform::Quad>& qd() const { return mQd; }
    const platform::ImagePtr& bullet() const { return mBullet; }
    const platform::ParticleSystemPtr& trail() const { return mPs; }
    const AttackValue& attArr() const { return mAttArr; }
    bool chkFlag() const { return mChkFlag; }
    void setChkFlag(bool on) { mChkFlag = on; }
    double spd() const { return mSpd; }
    double ti() const { return mTi; }
    double getSpeedMul() const { return speedMul; }

  private:
    std::string mDuziCode;
    bool mMyFlag;
    int mSlot;
    platform::ImagePtr mBullet;
    std::shared_ptr<platform::Quad> mQd;
    double mSpd = 0;
    double mTi = 0;
    bool mChkFlag = false;
    AttackValue mAttArr;
    double speedMul = 1;
    platform::ParticleSystemPtr mPs;
};

using DuziBulletPtr = std::shared_ptr<DuziBullet>;
