#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The mail popup: built once by the root, hidden. `init` opens it; `destroy` closes it.
class PopMail : public platform::Sprite {
  public:
    explicit PopMail(Game& game);

    void init();
    void destroy();

  private:
    Game& mGame;
};
