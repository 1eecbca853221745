#pragma once

#include "gameManager/PowerGaugeDisplay.hpp"
#include "platform/display/Sprite.hpp"

class InArena;

/// The bottom bar of the battle screen: the player's buffs, skill buttons and dinopower
/// gauge. The battle state drives the player's gauge; the bar keeps the ready mark and the
/// fill it was last given.
class ArenaBotInter : public platform::Sprite, public PowerGaugeDisplay {
  public:
    explicit ArenaBotInter(InArena* arena = nullptr) : mArena(arena) {}

    /// A new battle.
    void init() {}
    void destroy() {}
    void enterHandler() {}
    void setPowerOn(bool on, bool tween = true) override;
    void setPowerBar(double ratio, bool tween = true) override;

    bool powerOn() const { return mPowerOn; }
    double powerBar() const { return mPowerBar; }
    InArena* arena() const { return mArena; }

  private:
    InArena* mArena;
    bool mPowerOn = false;
    double mPowerBar = 0;
};
