#pragma once

#include <deque>
#include <string>
#include <utility>

#include "platform/display/Sprite.hpp"
#include "platform/textures/Texture.hpp"

class Game;

/// The image notice popup: built once by the root with its close-button picture and its
/// opening and closing sounds (empty for none), hidden. `initData` queues a notice (picture
/// file name, link data); `init` opens the first queued one.
class PopImgNotice : public platform::Sprite {
  public:
    PopImgNotice(Game& game, platform::TexturePtr closeButton, std::string openSound, std::string closeSound);

    void initData(const std::string& file, const std::string& link);
    void init();

    /// The notice on show: (file name, link data).
    const std::pair<std::string, std::string>& current() const { return mCurrent; }
    std::size_t pending() const { return mPending.size(); }
    const std::string& closeSound() const { return mCloseSound; }

  private:
    Game& mGame;
    platform::TexturePtr mCloseButton;
    std::string mOpenSound;
    std::string mCloseSound;
    std::deque<std::pair<std::string, std::string>> mPending;
    std::pair<std::string, std::string> mCurrent;
};
