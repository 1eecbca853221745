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

    const std::string& duziCode() const { return _duziCode; }
    bool myFlag() const { return _myFlag; }
    int slot() const { return mSlot; }
    const std::shared_ptr<platform::Quad>& qd() const { return _qd; }
    const platform::ImagePtr& bullet() const { return _bullet; }
    const platform::ParticleSystemPtr& trail() const { return _ps; }
    const AttackValue& attArr() const { return _attArr; }
    bool chkFlag() const { return _chkFlag; }
    void setChkFlag(bool on) { _chkFlag = on; }
    double spd() const { return _spd; }
    double ti() const { return _ti; }
    double getSpeedMul() const { return speedMul; }

  private:
    std::string _duziCode;
    bool _myFlag;
    int mSlot;
    platform::ImagePtr _bullet;
    std::shared_ptr<platform::Quad> _qd;
    double _spd = 0;
    double _ti = 0;
    bool _chkFlag = false;
    AttackValue _attArr;
    double speedMul = 1;
    platform::ParticleSystemPtr _ps;
};

using DuziBulletPtr = std::shared_ptr<DuziBullet>;
