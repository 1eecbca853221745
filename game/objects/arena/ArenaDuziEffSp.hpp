#pragma once

#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

/// One side's layer of effects drawn over its fighter. The fighter's skeleton asks it for the
/// strike flashes ("att_01", "att_02"), the shield and the super flash by name; they are kept in
/// the order asked. It stands where its fighter stands.
class ArenaDuziEffSp : public platform::Sprite {
  public:
    ArenaDuziEffSp() = default;

    void ani(const std::string& name) { mPlayed.push_back(name); }
    const std::vector<std::string>& played() const { return mPlayed; }
    void movePos(double fighterX) { setX(fighterX); }

    // The battle screen's lifecycle: made with the screen, slowed with the fight, freed with it.
    void init() {}
    void setSpeedMul(double speed) { mSpeedMul = speed; }
    void pauseGame() {}
    void continueGame() {}
    void destroy() { mPlayed.clear(); }
    double speedMul() const { return mSpeedMul; }

  private:
    std::vector<std::string> mPlayed;
    double mSpeedMul = 1;
};
