#pragma once

#include "net/PopupListener.hpp"
#include "platform/display/Sprite.hpp"

class Game;

/// The mail popup: built once by the root, hidden. `init` opens it; `destroy` closes it.
class PopMail : public platform::Sprite, public PopupListener {
  public:
    explicit PopMail(Game& game);

    void init();
    void destroy();
    /// The reply hook of a received mail: opens "mail_reward" with the mail's reward text,
    /// takes the mail off the board and refreshes the base screen's mail mark.
    void updateMailResult(int idx) override;
    /// The mail of the last received reward; none before.
    int lastResult() const { return mLastResult; }

  private:
    Game& mGame;
    int mLastResult = 0;
};
