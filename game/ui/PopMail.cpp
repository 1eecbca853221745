#include "ui/PopMail.hpp"

PopMail::PopMail(Game& game) : mGame(game) {
    setVisible(false);
}

void PopMail::init() {
    setVisible(true);
}

void PopMail::destroy() {
    setVisible(false);
}
