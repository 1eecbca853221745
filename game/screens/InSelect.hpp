#pragma once

#include "platform/display/Sprite.hpp"

class Game;

/// The main dinobot selection: built once by the root, hidden. `initialize` draws it (in steps
/// 0.1 s apart reporting "10%", "20%", "40%", "60%", "80%" and "90%" to the root, then "100%") and shows it;
/// the root's transition overlay stays up until the screen calls `hideInterload`. `disposeTemporarily` hides
/// it and frees everything it drew, so every visit draws anew.
class InSelect : public platform::Sprite {
  public:
    explicit InSelect(Game& game);

    void initialize();
    void disposeTemporarily();
    bool isDrawn() const { return mDrawn; }

    /// The server took the new main dinobot: the choice plays and the screen leaves for the
    /// base screen ("selectToGame") 2 s later.
    void afterAni();
    int afterAniCount() const { return mAfterAniCount; }
    static constexpr double LEAVE_DELAY = 2.0;
    /// Redraws the dinobot slots from the roster (a dinobot bought shows unlocked at once);
    /// counted until the slots are drawn.
    void updateDuziSlot() { ++mDuziSlotUpdates; }
    int duziSlotUpdates() const { return mDuziSlotUpdates; }

  private:
    Game& mGame;
    bool mDrawn = false;
    int mAfterAniCount = 0;
    int mDuziSlotUpdates = 0;
};
