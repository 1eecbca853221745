#include "ui/PopReward.hpp"

PopReward::PopReward(Game& game) : mGame(game) {
    setVisible(false);
}

void PopReward::init(int icon, const std::string& text, bool videoOffer, const std::string& boxType) {
    mIcon = icon;
    mText = text;
    mVideoOffer = videoOffer;
    mBoxType = boxType;
    setVisible(true);
}
