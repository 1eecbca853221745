#pragma once

#include <string>

#include "platform/display/Sprite.hpp"

class Game;

/// The help popup: built once by the root, hidden. `init` opens it over the shared background,
/// scrolled to a topic (none, "rank" or "vip"); `destroy` closes it.
class PopHelp : public platform::Sprite {
  public:
    explicit PopHelp(Game& game);

    void init(const std::string& topic = "");
    void destroy();
    const std::string& topic() const { return mTopic; }

  private:
    Game& mGame;
    std::string mTopic;
};
