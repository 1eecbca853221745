#pragma once

#include "gameManager/PowerGaugeDisplay.hpp"
#include "platform/display/Sprite.hpp"

/// The top bar of the battle screen: portraits and life bars of both sides, the pause button
/// and, in arena battles, the enemy's dinopower gauge. The battle state drives the enemy's
/// gauge; the bar keeps the ready mark and the fill it was last given.
class ArenaTopInter : public platform::Sprite, public PowerGaugeDisplay {
  public:
    void setPowerOn(bool on, bool tween = true) override;
    void setPowerBar(double ratio, bool tween = true) override;

    bool powerOn() const { return mPowerOn; }
    double powerBar() const { return mPowerBar; }

  private:
    bool mPowerOn = false;
    double mPowerBar = 0;
};
