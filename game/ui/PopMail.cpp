#include "ui/PopMail.hpp"

#include "Game.hpp"
#include "gameManager/BoardMgr.hpp"
#include "screens/InGame.hpp"
#include "ui/PopMsg.hpp"

PopMail::PopMail(Game& game) : mGame(game) {
    setVisible(false);
}

void PopMail::init() {
    setVisible(true);
}

void PopMail::destroy() {
    setVisible(false);
}

void PopMail::updateMailResult(int idx) {
    mLastResult = idx;
    BoardMgr& board = BoardMgr::getInstance();
    // The text is taken while the mail is still on the board.
    PopMsg::getInstance().init("mail_reward", board.getMailRewardStr(idx));
    board.removeMailData(idx);
    if (const auto& base = mGame.inGame()) base->updateMailNewMark();
}
