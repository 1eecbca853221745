/*
 * Shows short notices one at a time on a bar that slides in from the top. A notice is checked on
 * entry, then shown at once or queued, and visibility doubles as the busy flag that decides which.
 * Two chained delayed calls carry it from show through startHiding to endHiding, which takes the
 * next notice from the queue and starts the round again.
 */
#include "ui/TopMsgBar.hpp"

#include "Assets.hpp"
#include "gameManager/BoardMgr.hpp"
#include "gameManager/DuziMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/base/Log.hpp"
#include "util/Lang.hpp"
#include "util/StageMetrics.hpp"

namespace {

std::string barFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

// The count is read when the notice is shown, not when it was queued.
std::string mailText(std::size_t count) {
    const std::string n = std::to_string(count);
    if (Lang::isKorean())
        return "미확인 메일이 <font color='#00F6FF'>" + n + "건</font> 있습니다. 메일함을 확인해주세요~";
    if (Lang::isJapanese())
        return "未確認メールが <font color='#00F6FF'>" + n +
               "件</font>あります。メール箱を確認してください。";
    return "There are <font color='#00F6FF'>" + n + "</font> unconfirmed mails. Please check the mail box.";
}

std::string unlockText(const std::string& code) {
    const std::string name = DuziMgr::getDuziName(code);
    if (Lang::isKorean()) return name + " 잠김 해제!";
    if (Lang::isJapanese()) return name + " ロック解除！";
    return name + " Unlock!";
}

// Quest and unlock notices need a second entry because show reads notice[1] without checking.
// Kinds are compared by content, not by pointer.
bool isKnownNotice(const std::vector<std::string>& notice) {
    if (notice.empty()) return false;
    const std::string& kind = notice[0];
    if (kind == TopMsgBar::DESC_MAIL) return true;
    return (kind == TopMsgBar::DESC_QUEST || kind == TopMsgBar::DESC_GET_DUZI) && notice.size() >= 2;
}

}  // namespace

TopMsgBar::TopMsgBar(Game& game) : mGame(game) {
    const auto atlas = Assets::getPopupCommon();
    mBar = std::make_shared<platform::Sprite>();
    // The container sits at the stage's centre, so its children are placed around x 0: a
    // background 400 wide starts at -200.
    mBar->setPosition(StageMetrics::STAGE_CENTER_X(), HIDDEN_Y);
    addChild(mBar);

    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "topBarBg0000"));
    mBg->setPosition(-mBg->width() * 0.5, -10);
    mBar->addChild(mBg);

    // Asking for ICON_QUESTION + 1 frames makes that icon's index the last one. The clip is paused
    // because each notice picks a fixed frame.
    mIcon = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "topBarIcon", ICON_QUESTION + 1));
    mIcon->pause();
    mIcon->setPosition(-174, 8);
    mBar->addChild(mIcon);

    mText = std::make_shared<platform::TextField>(280, 60, "", barFont(), 16, 0xFFFFFF, true);
    // The mail text carries a font tag that colours the count, so the field has to read HTML.
    mText->setIsHtml(true);
    mText->setAutoScale(true);
    mText->setTouchable(false);
    mText->setPosition(-102, 11);
    mBar->addChild(mText);

    setVisible(false);
}

void TopMsgBar::init(const std::vector<std::string>& notice) {
    if (!isKnownNotice(notice)) {
        platform::Log::warn("TopMsgBar: notice refused: \"" + (notice.empty() ? std::string() : notice[0]) +
                            "\"");
        return;
    }
    if (visible()) {
        mQueue.push_back(notice);
        return;
    }
    show(notice);
}

void TopMsgBar::show(const std::vector<std::string>& notice) {
    mBar->setY(HIDDEN_Y);
    // Only the inner container moves; the outer object carries the visible flag. The 3 s run from
    // the start of the slide, which leaves about 2.5 s at rest.
    platform::Tween::to(mBar, SLIDE_TIME, {{"y", SHOWN_Y}}, {.ease = platform::Ease::circOut});
    platform::Tween::delayedCall(
        SHOW_TIME, [this] { startHiding(); }, this);
    setVisible(true);

    const std::string& kind = notice[0];
    if (kind == DESC_QUEST) {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_DEV_UPG);
        mIcon->setCurrentFrame(ICON_EXCLAMATION);
        mText->setText(notice[1]);
    } else if (kind == DESC_MAIL) {
        mIcon->setCurrentFrame(ICON_QUESTION);
        mText->setText(mailText(BoardMgr::getInstance().getMailData().size()));
    } else {
        // Only unlock notices reach this branch, since isKnownNotice lets just three kinds
        // through. Mail is the one kind shown without a sound.
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_DEV_UPG);
        mIcon->setCurrentFrame(ICON_EXCLAMATION);
        mText->setText(unlockText(notice[1]));
    }
}

void TopMsgBar::startHiding() {
    platform::Tween::to(mBar, SLIDE_TIME, {{"y", HIDDEN_Y}}, {.ease = platform::Ease::circIn});
    // The wait is 0.6 s against a slide of 0.5 s, so the bar is out of sight before it is hidden.
    platform::Tween::delayedCall(
        HIDE_TIME, [this] { endHiding(); }, this);
}

void TopMsgBar::endHiding() {
    setVisible(false);
    if (mQueue.empty()) return;
    // The notice is moved out before the pop, which destroys the queue's element. The bar is
    // hidden only within this call when another notice waits, as show makes it visible again.
    auto next = std::move(mQueue.front());
    mQueue.pop_front();
    show(next);
}
