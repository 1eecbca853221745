#include "ui/PopAttend.hpp"

PopAttend::PopAttend(Game& game) : mGame(game) {
    setVisible(false);
}

void PopAttend::init(const Args& args) {
    mArgs = args;
    setVisible(true);
}
