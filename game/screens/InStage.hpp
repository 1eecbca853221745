#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The stage map: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%", "30%" and "80%" to the root, then "100%") and shows it; the
/// root's transition overlay stays up until the screen calls `hideInterload`.
/// `disposeTemporarily` hides it and frees everything it drew, so every visit draws anew.
class InStage : public platform::Sprite {
  public:
    explicit InStage(Game& game);

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }

  private:
    Game& mGame;
    bool mDrawn = false;
};
