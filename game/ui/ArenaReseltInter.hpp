#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

class Game;
class InArena;

/// The result panel over a saved battle: it opens once the server took the save and offers the
/// rematch ("Rematch" after a stage battle, "Winning Challenge" after an arena battle), the
/// base screen, and after a stage battle the stage map. Each button answers only while the
/// panel is open.
class ArenaReseltInter : public platform::Sprite {
  public:
    ArenaReseltInter(InArena& arena, Game& game);

    void init();
    void hide();
    void destroy() { hide(); }

    bool armed() const { return mArmed; }
    // The buttons' answers.
    void clickRematch();
    void clickMain();
    void clickStage();

  private:
    InArena& mArena;
    [[maybe_unused]] Game& mGame;
    bool mArmed = false;
};

using ArenaReseltInterPtr = std::shared_ptr<ArenaReseltInter>;
