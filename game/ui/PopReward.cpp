#include "ui/PopReward.hpp"

PopReward::PopReward(Game& game) : mGame(game) {
    setVisible(false);
}

void PopReward::init(int icon, const std::string& text, bool videoOffer, const std::string& boxType) {
    (void)icon;
    (void)text;
    (void)videoOffer;
    mBoxType = boxType;
    setVisible(true);
}
