#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

class Game;
class InArena;

/// The pre-battle screen between entering the battle screen and the fight: it shows the
/// player's side, and once the start (or the opponent search) went through it reveals the
/// enemy side, plays the VS intro and 4 s later hands over to the battle screen. While it is
/// open the battle world and both bars are hidden. Whatever it scheduled ends when it closes
/// or is freed.
class ArenaReadyInter : public platform::Sprite {
  public:
    // The reveal: the computer's dinobot at once, an arena pair in two steps 0.1 s apart; the
    // VS intro 0.3 s after the last; the hand-over 4 s into the intro.
    static constexpr double REVEAL_STEP_T = 0.1;
    static constexpr double INTRO_DELAY_T = 0.3;
    static constexpr double READY_ARENA_T = 4;

    ArenaReadyInter(InArena& arena, Game& game);
    ~ArenaReadyInter() override;

    /// Opens the screen for the battle type: the player's fighters with their records, the
    /// chosen but unpaid buffs offered again.
    void init();
    /// Redraws the buff offer.
    void updateBuffBtn() {}
    /// Reveals the enemy side, then plays the VS intro.
    void readyBattle();
    /// Closes the screen and shows the battle world again.
    void hide();
    void destroy();

    bool isOpen() const { return mOpen; }
    /// True from the reveal until the hand-over.
    bool revealing() const { return mRevealing; }

  private:
    void revealArenaPartner();
    void startBattle();

    InArena& mArena;
    [[maybe_unused]] Game& mGame;
    bool mOpen = false;
    bool mRevealing = false;
};

using ArenaReadyInterPtr = std::shared_ptr<ArenaReadyInter>;
