#include "ui/PopRank.hpp"

#include "Game.hpp"
#include "objects/InterBg.hpp"
#include "platform/animation/Tween.hpp"
#include "ui/PopMsg.hpp"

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

void PopRank::makeRankDuzi(const nlohmann::json& duzi0, const nlohmann::json& duzi1) {
    // The pair is drawn with the popup's list.
    mRankDuzi0 = duzi0;
    mRankDuzi1 = duzi1;
    platform::Tween::delayedCall(
        PAIR_SHOWN_DELAY, [] { PopMsg::getInstance().hideLoading(); }, this);
}
