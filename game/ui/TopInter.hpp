#pragma once

#include "gameManager/CurrencyDisplay.hpp"
#include "platform/display/Sprite.hpp"

class Game;
class InGame;

/// The top resource bar of the base screen: built once by the root with the base screen,
/// hidden. `show` brings it in (sliding from above over 0.3 s when animated) in a mode (0: its
/// main button leads to the main dinobot selection, 1: back to the base's main panel; -1
/// keeps the mode); `hide` takes it away. The account state pushes its totals to it.
class TopInter : public platform::Sprite, public CurrencyDisplay {
  public:
    static constexpr double SLIDE_TIME = 0.3;
    static constexpr double HIDDEN_Y = -100;

    TopInter(Game& game, InGame& base);

    void show(bool animate, int mode = -1);
    void hide(bool animate);
    int mode() const { return mMode; }

    void setGold(int value, bool animate) override;
    void setJewel(int value, bool animate) override;
    void setEnergy(int value, bool animate) override;

  private:
    [[maybe_unused]] Game& mGame;
    [[maybe_unused]] InGame& mBase;
    int mMode = 0;
};
