#pragma once

/// What the battle state drives a side's dinopower gauge through: the bottom bar for the
/// player's side, the top bar for the enemy's. `ratio` is the fill from 0 to 1; `on` is the
/// ready mark shown from half a gauge on. With `tween` the bar animates the change.
class PowerGaugeDisplay {
  public:
    virtual ~PowerGaugeDisplay() = default;
    virtual void setPowerOn(bool on, bool tween) = 0;
    virtual void setPowerBar(double ratio, bool tween) = 0;
};
