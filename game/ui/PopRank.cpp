#include "ui/PopRank.hpp"

#include "Game.hpp"
#include "objects/InterBg.hpp"
#include "platform/animation/Tween.hpp"

PopRank::PopRank(Game& game) : mGame(game) {
    setVisible(false);
}

void PopRank::init() {
    setVisible(true);
    reinitBg();
}

void PopRank::hide() {
    platform::Tween::killOwnedBy(this);
    setVisible(false);
}

void PopRank::reinitBg() {
    mGame.getInterBg()->lendTo(*this, 0);
}

void PopRank::setRankData(int tier, const std::vector<RankData>& rows, int myRank) {
    // The rows are drawn with the popup's list.
    (void)tier;
    (void)rows;
    (void)myRank;
}
