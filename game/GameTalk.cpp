/*
 * Swaps the game's talk popup, detaching the old one first; null only clears.
 */
#include "Game.hpp"
#include "ui/TutorialTalk.hpp"

void Game::setTalkPopup(std::shared_ptr<TutorialTalk> talk) {
    if (mTalk && mTalk->parent() == this) removeChild(mTalk.get());
    mTalk = std::move(talk);
    if (mTalk) addChild(mTalk);
}
