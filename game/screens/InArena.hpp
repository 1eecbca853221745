#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The battle screen: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%" to "90%" to the root, then "100%") and shows it; the
/// root's transition overlay stays up until the screen calls `hideInterload`.
/// `disposeTemporarily` hides it and frees everything it drew, so every visit draws anew.
class InArena : public platform::Sprite {
  public:
    explicit InArena(Game& game);

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }
    /// A rewarded video paid a free pre-battle buff; the pre-battle screen spends it.
    void addFreeBuff() { ++mFreeBuffs; }
    int freeBuffs() const { return mFreeBuffs; }

  private:
    Game& mGame;
    bool mDrawn = false;
    int mFreeBuffs = 0;
};
