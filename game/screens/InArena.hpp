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

    /// The opponent search or the buff purchase went through: the pre-battle screen builds the
    /// opponents' display and starts the battle.
    void afterSearchStartBattle() { ++mStartBattleCount; }
    int startBattleCount() const { return mStartBattleCount; }
    /// The battle's outcome is saved: the result panel opens.
    void afterSaveBattle() { ++mSaveBattleCount; }
    int saveBattleCount() const { return mSaveBattleCount; }

  private:
    Game& mGame;
    bool mDrawn = false;
    int mStartBattleCount = 0;
    int mSaveBattleCount = 0;
};
