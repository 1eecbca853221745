#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The settings popup: built once by the root, hidden. `init` opens it over the shared background
/// (borrowed at the bottom, with its animation); `destroy` closes it; `reinitBg` borrows the
/// background again when the help popup that took it closes.
class PopSetup : public platform::Sprite {
  public:
    explicit PopSetup(Game& game);

    void init();
    void destroy();
    void reinitBg();

  private:
    Game& mGame;
};
