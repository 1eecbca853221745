#pragma once

#include "platform/display/Sprite.hpp"

class Game;
class Main;

/// The title screen: built once by the root. Unlike the other screens it draws at once on
/// `initialize`, with no progress texts and without calling `hideInterload` (the root hides
/// the transition overlay itself), and shows itself. `disposeTemporarily` hides it and frees
/// everything it drew.
class Intro : public platform::Sprite {
  public:
    explicit Intro(Game& game);

    /// The entry object, kept for the nickname popup.
    void setMain(Main* main) { mMain = main; }
    Main* main() const { return mMain; }

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }

  private:
    Game& mGame;
    Main* mMain = nullptr;
    bool mDrawn = false;
};
