#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The partner selection: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%", "20%", "40%", "60%", "80%" and "90%" to the root, then "100%") and shows it;
/// the root's transition overlay stays up until the screen calls `hideInterload`. `disposeTemporarily` hides
/// it and frees everything it drew, so every visit draws anew.
class InSelectSub : public platform::Sprite {
  public:
    explicit InSelectSub(Game& game);

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }

    /// Redraws the dinobot slots from the roster (a dinobot bought shows unlocked at once);
    /// counted until the slots are drawn.
    void updateDuziSlot() { ++mDuziSlotUpdates; }
    int duziSlotUpdates() const { return mDuziSlotUpdates; }

  private:
    Game& mGame;
    bool mDrawn = false;
    int mDuziSlotUpdates = 0;
};
