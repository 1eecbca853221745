/*
 * Runs the mailbox popup over a fixed set of rows that are made once and refilled. `init` fills
 * them from the board, arms the close button and starts the scroll list; `hide` undoes the last
 * two and leaves the drawing for the next opening. A received reward comes in through
 * `updateMailResult`, which changes the board first and then refills, so the rows follow the
 * board's list.
 */
#include "ui/PopMail.hpp"

#include "Assets.hpp"
#include "Game.hpp"
#include "gameManager/BoardMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "screens/InGame.hpp"
#include "ui/PopMsg.hpp"
#include "ui/PopText.hpp"
#include "util/StageMetrics.hpp"

namespace {

// Layout, in stage units from the stage centre's x and the stage top.
constexpr double MAIL_FRAME_Y = 70;
constexpr double MAIL_TITLE_Y = 78;
constexpr double MAIL_LIST_Y = 122;
constexpr double MAIL_CLOSE_Y = 395;

}  // namespace

PopMail::PopMail(Game& game) : mGame(game) {
    const double cx = StageMetrics::STAGE_CENTER_X();
    const auto atlas = Assets::getPopupGame();

    mMk = pop_text::dimLayer(DIM_ALPHA);
    addChild(mMk);

    mFrame = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popMailBg0000"));
    mFrame->setPosition(cx - mFrame->width() / 2, MAIL_FRAME_Y);
    addChild(mFrame);

    mTitleTxt = pop_text::caption(300, 36, 26, 0xFFCC00);
    mTitleTxt->setPosition(cx - 150, MAIL_TITLE_Y);
    mTitleTxt->setText(pop_text::byLang("메일함", "メール箱", "Mail Box"));
    addChild(mTitleTxt);

    mCloseBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CLOSE);
    mCloseBtn->setPosition(cx, MAIL_CLOSE_Y);
    addChild(mCloseBtn);

    std::vector<platform::DisplayObjectPtr> items;
    // vMail and the scroll list share the same rows, so a refill reaches the list without building
    // it again.
    for (int i = 0; i < SLOT_NUM; ++i) {
        auto row = std::make_shared<PopMailSlot>();
        vMail.push_back(row);
        items.push_back(row);
    }
    mMailSc = std::make_shared<ScrollSprite>();
    mMailSc->setPosition(cx - LIST_WIDTH / 2, MAIL_LIST_Y);
    const platform::Rectangle window{0, 0, LIST_WIDTH, LIST_HEIGHT};
    mMailSc->initData(items, window, ScrollSprite::COL, ROW_STEP, true, window);
    addChild(mMailSc);

    setVisible(false);
}

PopMail::~PopMail() {
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    platform::Tween::killOwnedBy(this);
}

void PopMail::init() {
    // A fade from an earlier opening would go on writing alpha beside the new one, so it is
    // stopped before the reset to 0.
    platform::Tween::killTweensOf(mMk);
    mMk->setAlpha(0);
    platform::Tween::to(mMk, DIM_SECONDS, {{"alpha", DIM_ALPHA}}, {.owner = this});
    updateMailData();
    // Taking the listener off first keeps it single when `init` runs twice without a `hide`.
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    mCloseBtn->addEventListener(platform::Event::TRIGGERED, this, &PopMail::onClose);
    mMailSc->init();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);
    setVisible(true);
}

void PopMail::updateMailData() {
    const BoardMgr::MailList& mails = BoardMgr::getInstance().getMailData();
    for (std::size_t i = 0; i < vMail.size(); ++i) {
        PopMailSlot& row = *vMail[i];
        if (i < mails.size() && mails[i]) {
            // Row 2 lies at 160 and ends at 234 with its height of 74, so three rows fit the
            // window of 243.
            row.setY(ROW_STEP * static_cast<double>(i));
            row.init(mails[i]);
        } else {
            // Slots without a mail go back to the top, so no hidden row lies below the last mail.
            row.setVisible(false);
            row.setY(0);
        }
    }
    mMailSc->update();
}

void PopMail::hide() {
    mCloseBtn->removeEventListener(platform::Event::TRIGGERED, this);
    mMailSc->destroy();
    setVisible(false);
}

void PopMail::destroy() {
    hide();
}

void PopMail::updateMailResult(int idx) {
    mLastResult = idx;
    BoardMgr& board = BoardMgr::getInstance();
    // The text is taken while the mail is still on the board.
    PopMsg::getInstance().init("mail_reward", board.getMailRewardStr(idx));
    board.removeMailData(idx);
    updateMailData();
    // There may be no base screen; the marks are then left alone and the rest still runs.
    if (const auto& base = mGame.inGame()) {
        base->updateMailNewMark();
        base->updateLeftBtnNewMark();
    }
    mMailSc->chkRealVisible();
}

std::vector<PopMailSlotPtr> PopMail::listedRows() const {
    std::vector<PopMailSlotPtr> rows;
    for (const auto& row : vMail)
        if (row->visible()) rows.push_back(row);
    return rows;
}

void PopMail::onClose(platform::Event&) {
    hide();
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
}
