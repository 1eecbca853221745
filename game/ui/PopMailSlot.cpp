/*
 * Draws one mailbox row and turns a press on its button into a request for the mail's reward.
 * `init` builds one markup text from title and reward, picks the icon by reward type and works out
 * the time left from the server's clock. The row keeps the mail it was last given, and `onReceive`
 * reads it at the moment of the press, so one listener serves the mails shown there in turn.
 */
#include "ui/PopMailSlot.hpp"

#include "Assets.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "net/ConnectMgr.hpp"
#include "ui/PopText.hpp"
#include "util/Lang.hpp"
#include "util/Markup.hpp"

namespace {

constexpr double MAIL_ROW_ICON_X = 12;
constexpr double MAIL_ROW_TXT_X = 62;
constexpr double MAIL_ROW_TXT_WIDTH = 228;
constexpr double MAIL_ROW_BTN_X = 372;

int mailIconOf(std::string_view retType) {
    if (retType == BoardMgr::MAIL_RET_GOLD) return PopMailSlot::ICON_GOLD;
    if (retType == BoardMgr::MAIL_RET_ENERGY) return PopMailSlot::ICON_ENERGY;
    if (retType == BoardMgr::MAIL_RET_JEWEL) return PopMailSlot::ICON_JEWEL;
    return PopMailSlot::ICON_EXCLAMATION;
}

}  // namespace

PopMailSlot::PopMailSlot() {
    mBg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupGame(), "mailSlotBg0000"));
    mBg->setTouchable(false);
    addChild(mBg);

    // Four frames are asked for, 0 to 3, and the icon constants serve as frame indexes, so they
    // must follow the order of the frames.
    mIcon = std::make_shared<platform::MovieClip>(
        Assets::getFrames(Assets::getPopupCommon(), "topBarIcon", ICON_EXCLAMATION + 1));
    mIcon->pause();
    mIcon->setPosition(MAIL_ROW_ICON_X, (HEIGHT - mIcon->height()) / 2);
    mIcon->setTouchable(false);
    addChild(mIcon);

    mTxt = pop_text::caption(MAIL_ROW_TXT_WIDTH, 46, 17, 0xFFFFFF);
    mTxt->setHAlign(platform::HAlign::LEFT);
    mTxt->setIsHtml(true);
    mTxt->setPosition(MAIL_ROW_TXT_X, 4);
    addChild(mTxt);

    mTiTxt = pop_text::caption(MAIL_ROW_TXT_WIDTH, 20, 14, 0xFFCC66, false);
    mTiTxt->setHAlign(platform::HAlign::LEFT);
    mTiTxt->setPosition(MAIL_ROW_TXT_X, 50);
    addChild(mTiTxt);

    mRewardBtn = std::make_shared<CommonBtn>(CommonBtn::STR_RECEIVE);
    mRewardBtn->setPosition(MAIL_ROW_BTN_X, HEIGHT / 2);
    addChild(mRewardBtn);

    setVisible(false);
}

PopMailSlot::~PopMailSlot() {
    if (mRewardBtn) mRewardBtn->removeEventListener(platform::Event::TRIGGERED, this);
}

// The result goes into an HTML field, so the looked-up name is escaped like the free texts, while
// the fixed titles go in as they are. An unlisted type gives "", and the row then shows its reward
// without a title.
std::string PopMailSlot::titleText(const MailData& mail) {
    const std::string& type = mail.type();
    if (type == BoardMgr::MAIL_TYPE_TUTO_0)
        return pop_text::byLang("Korvash 설치 특별 선믈!", "Korvash特別ギフト!", "Korvash Special gift!");
    if (type == BoardMgr::MAIL_TYPE_RANK_0) {
        const std::string name = markup::escape(DuziMgr::getDuziName(mail.dcode()));
        return name + pop_text::byLang(" 주간 랭킹 보상!", " ランキング補償!", " Ranking Compensation!");
    }
    if (type == BoardMgr::MAIL_TYPE_SP_0)
        return pop_text::byLang("특별 선물!", "特別ギフト!", "Special gift!");
    // The free texts are the server's: they never open a tag of their own.
    if (type == BoardMgr::MAIL_TYPE_ETC)
        return markup::escape(pop_text::byLang(mail.desc_k(), mail.desc_j(), mail.desc_e()));
    return {};
}

std::string PopMailSlot::timeLeftText(long long seconds) {
    // Exactly 31536000 seconds are still shown; one second more, or an expired mail with -5, gives
    // an empty text.
    if (seconds <= 0 || seconds > MAX_SHOWN_SECONDS) return {};
    return BoardMgr::getLimitTimeTxt(seconds);
}

void PopMailSlot::init(std::shared_ptr<const MailData> mail) {
    // Without a mail the row keeps its content and visibility; hiding it is left to the mailbox.
    if (!mail) return;
    setVisible(true);
    BoardMgr& board = BoardMgr::getInstance();

    std::string text = titleText(*mail);
    mIcon->setCurrentFrame(mailIconOf(mail->ret_type()));
    const std::string reward = board.getMailRewardStr(mail->idx());
    if (!reward.empty()) text += "<br>" + markup::escape(reward);
    mTxt->setText(text);

    // Counted once here: the text does not run down while the mailbox is open.
    mTiTxt->setText(timeLeftText(mail->ret_dt() - board.getSvrTime()));

    if (!mListening) {
        mRewardBtn->addEventListener(platform::Event::TRIGGERED, this, &PopMailSlot::onReceive);
        mListening = true;
    }
    // Moved last: the lines above still read `mail`, which is empty after the move.
    mMailData = std::move(mail);
}

void PopMailSlot::onReceive(platform::Event&) {
    if (mMailData) ConnectMgr::getInstance().getMailReward(mMailData->idx());
}
