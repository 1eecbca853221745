#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

class Game;

/// The reward popup: built once by the root, hidden. `init` opens it with an icon (0 gold,
/// 1 energy, 2 crystals, 3 coupon), a text, whether a video may give one more, and the chest
/// type that a video reward sends on.
class PopReward : public platform::Sprite {
  public:
    explicit PopReward(Game& game);

    void init(int icon, const std::string& text, bool videoOffer, const std::string& boxType);
    /// The chest type of the last `init`: "A", "B" or "".
    const std::string& getRewardBoxType() const { return mBoxType; }
    /// What the last `init` was given.
    int icon() const { return mIcon; }
    const std::string& text() const { return mText; }
    bool videoOffer() const { return mVideoOffer; }

  private:
    [[maybe_unused]] Game& mGame;
    std::string mBoxType;
    int mIcon = 0;
    std::string mText;
    bool mVideoOffer = false;
};
