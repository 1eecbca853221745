#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

class DuziAni;
class InArena;

/// One side's projectile layer in the battle world. The battle screen makes it with its side,
/// binds the side's fighters at every set-up, asks it to fire when a fighter's skeleton shoots
/// and steps it once a battle frame. It holds its fighters weakly: a fighter the animation
/// cache freed is never reached through it.
class DuziShotSp : public platform::Sprite {
  public:
    DuziShotSp(InArena& arena, bool myFlag) : mArena(arena), mMyFlag(myFlag) {}

    /// The side's fighters of this battle: slot 0 first; none forgets them.
    void init(const std::shared_ptr<DuziAni>& duzi, const std::shared_ptr<DuziAni>& partner = nullptr);
    /// A shot of the fighter; the projectiles come with their own pools.
    void fire(DuziAni& duzi);
    /// One battle frame of every shot in flight.
    void enterHandler() {}
    void setSpeedMul(double speed) { mSpeedMul = speed; }
    void destroy();

    bool myFlag() const { return mMyFlag; }
    double speedMul() const { return mSpeedMul; }
    std::shared_ptr<DuziAni> duzi(int slot) const { return (slot == 0 ? mDuzi : mPartner).lock(); }

  private:
    [[maybe_unused]] InArena& mArena;
    bool mMyFlag;
    double mSpeedMul = 1;
    std::weak_ptr<DuziAni> mDuzi;
    std::weak_ptr<DuziAni> mPartner;
};

using DuziShotSpPtr = std::shared_ptr<DuziShotSp>;
