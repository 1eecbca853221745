#pragma once

#include <vector>

#include "platform/display/Sprite.hpp"

class Game;

/// The daily check-in popup: built once by the root, hidden. `init` opens it for a check-in.
class PopAttend : public platform::Sprite {
  public:
    /// One check-in: the day count from 1, the crystals of the five tiles of the current
    /// five-day row, the crystals granted today and the event crystals granted.
    struct Args {
        int days = 1;
        std::vector<int> amounts;
        int today = 0;
        int event = 0;
    };

    explicit PopAttend(Game& game);

    void init(const Args& args);
    const Args& args() const { return mArgs; }

  private:
    Game& mGame;
    Args mArgs;
};
