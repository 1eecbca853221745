#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

class DuziAni;
class InArena;

/// One side's weapon and skill effects in the battle world: the napalm bomb, the dinopower
/// shot and each fighter's own effect. The battle screen binds the side's fighters at every
/// set-up, fires effects by name, freezes and resumes them with the fight and frees the
/// per-fighter effects at a rematch. Fighters are held weakly.
class AWeaEffSp : public platform::Sprite {
  public:
    AWeaEffSp(InArena& arena, bool myFlag) : mArena(arena), mMyFlag(myFlag) {}

    /// A fighter of this side for the coming battle.
    void init(const std::shared_ptr<DuziAni>& duzi);
    /// Fires an effect ("mis", "power1" to "power3", "meteo", "super") from the fighter.
    void fire(const std::string& name, DuziAni& duzi);
    void setSpeedMul(double speed) { mSpeedMul = speed; }
    void pauseGame() { setSpeedMul(0); }
    void continueGame(double speed) { setSpeedMul(speed); }
    /// Frees the per-fighter effects.
    void destroyEff();
    void destroy();

    bool myFlag() const { return mMyFlag; }
    double speedMul() const { return mSpeedMul; }
    /// The fighters bound since the last `destroyEff` that still live.
    int boundCount() const;
    /// The effect fired last and the fighter it was fired from; "" before any.
    const std::string& fired() const { return mFired; }
    const DuziAni* firedFrom() const { return mFiredFrom; }

  private:
    [[maybe_unused]] InArena& mArena;
    bool mMyFlag;
    double mSpeedMul = 1;
    std::vector<std::weak_ptr<DuziAni>> mDuzi;
    std::string mFired;
    const DuziAni* mFiredFrom = nullptr;
};

using AWeaEffSpPtr = std::shared_ptr<AWeaEffSp>;
