#include "ui/PopHelp.hpp"

#include "Game.hpp"
#include "objects/InterBg.hpp"

PopHelp::PopHelp(Game& game) : mGame(game) {
    setVisible(false);
}

void PopHelp::init(const std::string& topic) {
    mTopic = topic;
    setVisible(true);
    mGame.getInterBg()->lendTo(*this, 0);
}

void PopHelp::destroy() {
    setVisible(false);
}
