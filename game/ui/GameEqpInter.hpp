#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

class Game;
class InGame;

/// The equipment view of the base screen: the main dinobot's armour list and its slot counter.
/// Made by the base screen's drawing and freed with it. `init` shows it over the base screen
/// and reads the list; the base screen forwards the replies that change the armour to it.
class GameEqpInter : public platform::Sprite {
  public:
    GameEqpInter(InGame& inGame, Game& game);

    void init();
    /// Hidden; `animate` is the slide the full panel makes (none yet, so both hide at once).
    void hide(bool animate = true);
    void destroy();

    /// An item of the main dinobot was sold: the list is read again.
    void sellDuziEqp();
    /// The selected item was taken off: the list is read again.
    void removeDuziEqp();
    /// Five more slots: the counter is read again.
    void afterExSlot();
    /// An enhancement came back: the panel leaves its enhance mode.
    void afterUpgEqp();

    bool isShown() const { return mShown; }
    /// What the list and counter show: the item count and "count/slots".
    int itemCount() const { return mItemCount; }
    const std::string& slotStr() const { return mSlotStr; }

  private:
    void readList();

    [[maybe_unused]] InGame& mInGame;
    [[maybe_unused]] Game& mGame;
    bool mShown = false;
    int mItemCount = 0;
    std::string mSlotStr;
};
