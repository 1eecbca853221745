#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The quest popup: built once by the root, hidden; it draws itself on its first `init`, and
/// `destroy` closes it and frees its drawing until the next `init`.
class PopQuest : public platform::Sprite {
  public:
    explicit PopQuest(Game& game);

    void init();
    void destroy();
    bool isDrawn() const { return mDrawn; }

  private:
    [[maybe_unused]] Game& mGame;
    bool mDrawn = false;
};
