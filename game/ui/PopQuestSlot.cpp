/*
 * Builds one pooled row of the quest list and refills it on demand. The constructor creates the
 * children once and leaves the row hidden; `init` stores a family and index, asks `QuestMgr` for
 * the title, state and reward, and dresses the button to match. A press sends the same pair back
 * to `QuestMgr`. The button is subscribed only while the row was last filled with a cleared quest,
 * and refilling, hiding and destroying all go through `stopListening`. After `destroy` the child
 * pointers are null, so `init` needs a newly built row.
 */
#include "ui/PopQuestSlot.hpp"

#include "Assets.hpp"
#include "gameManager/QuestMgr.hpp"
#include "ui/PopText.hpp"

namespace {

constexpr double ROW_TXT_X = 12;
constexpr double ROW_TXT_WIDTH = 270;
constexpr double ROW_CLEAR_X = 292;
constexpr double ROW_BTN_X = 346;
constexpr double ROW_BTN_Y = 2;
constexpr double ROW_PRICE_X = 4;
// Beside the reward icon, or the whole button when there is none.
constexpr double ROW_BTN_TXT_X = 30;
// Offset plus width gives the same right edge in both layouts, 30 + 116 and 4 + 142 both being
// 146, so the two pairs have to change together.
constexpr double ROW_BTN_TXT_WIDTH = 116;
constexpr double ROW_BTN_TXT_X_WIDE = 4;
constexpr double ROW_BTN_TXT_WIDTH_WIDE = 142;
constexpr double ROW_DIM_ALPHA = 0.5;

}  // namespace

PopQuestSlot::PopQuestSlot(PopQuest& popQuest, int poolIndex) : _popQuest(popQuest), mPoolIndex(poolIndex) {
    const auto atlas = Assets::getPopupGame();
    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "questSlotBg0000"));
    mBg->setTouchable(false);
    addChild(mBg);

    mTxt = pop_text::caption(ROW_TXT_WIDTH, HEIGHT - 4, 17, 0xFFFFFF, false);
    mTxt->setHAlign(platform::HAlign::LEFT);
    mTxt->setPosition(ROW_TXT_X, 2);
    addChild(mTxt);

    mClearMark = std::make_shared<platform::Image>(Assets::getFrame(atlas, "questClear0000"));
    mClearMark->setPosition(ROW_CLEAR_X, (HEIGHT - mClearMark->height()) / 2);
    mClearMark->setTouchable(false);
    addChild(mClearMark);

    mBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "questBtn0000"), "",
                                              Assets::getFrame(atlas, "questBtn0001"));
    mBtn->setPosition(ROW_BTN_X, ROW_BTN_Y);
    addChild(mBtn);

    // Three frames, one for each reward kind drawn as an icon; `rewardLine` uses the kind itself
    // as the frame index.
    mPriceMark =
        std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "questPrice", PRICE_CRYSTAL + 1));
    mPriceMark->pause();
    mPriceMark->setPosition(ROW_BTN_X + ROW_PRICE_X, ROW_BTN_Y + (mBtn->height() - mPriceMark->height()) / 2);
    // The icon lies over the button, so it must let touches through to it.
    mPriceMark->setTouchable(false);
    addChild(mPriceMark);

    mBtnTxt = pop_text::caption(ROW_BTN_TXT_WIDTH, mBtn->height() - 4, 15, COLOR_READY, true);
    // Plain text: `init` parts the two lines with a newline, not with markup.
    mBtnTxt->setIsHtml(false);
    mBtnTxt->setPosition(ROW_BTN_X + ROW_BTN_TXT_X, ROW_BTN_Y + 2);
    addChild(mBtnTxt);

    setVisible(false);
}

PopQuestSlot::~PopQuestSlot() {
    stopListening();
}

void PopQuestSlot::init(int qType, int idx) {
    mQType = qType;
    mIdx = idx;
    setVisible(true);
    // Dropped before the state is read, so a pooled row filled twice with cleared quests never
    // holds two subscriptions.
    stopListening();

    const QuestMgr& quests = QuestMgr::getInstance();
    mTxt->setText(quests.getQuestTitle(qType, idx));
    // Hidden first because `rewardLine` only ever shows the icon; otherwise a coupon or a finished
    // quest would keep the icon of the row's previous quest.
    mPriceMark->setVisible(false);

    std::string line;
    switch (getQuestState()) {
        case QuestMgr::QUEST_CLEAR:
            line = pop_text::byLang("보상받기", "補償受ける", "Receive") + "\n" + rewardLine();
            mBtnTxt->setColor(COLOR_CLEAR);
            mBtn->setAlpha(1);
            mBtn->setTouchable(true);
            mBtn->addEventListener(platform::Event::TRIGGERED, this, &PopQuestSlot::onBtn);
            mListening = true;
            mClearMark->setVisible(true);
            break;
        // No reward line here, so the icon stays hidden and the text takes the wide layout.
        case QuestMgr::QUEST_DONE:
            line = pop_text::byLang("완료", "完了", "Complete");
            mBtnTxt->setColor(COLOR_DONE);
            mBtn->setAlpha(ROW_DIM_ALPHA);
            mBtn->setTouchable(false);
            mClearMark->setVisible(true);
            break;
        default:
            line = pop_text::byLang("클리어보상", "補償", "Clear reward") + "\n" + rewardLine();
            mBtnTxt->setColor(COLOR_READY);
            mBtn->setAlpha(ROW_DIM_ALPHA);
            mBtn->setTouchable(false);
            mClearMark->setVisible(false);
            break;
    }
    // Read only after the switch, since `rewardLine` shows the icon as a side effect. Gold puts
    // the text at 346 + 30 = 376 with width 116, a coupon at 346 + 4 = 350 with width 142.
    const bool icon = mPriceMark->visible();
    mBtnTxt->setX(ROW_BTN_X + (icon ? ROW_BTN_TXT_X : ROW_BTN_TXT_X_WIDE));
    mBtnTxt->setWidth(icon ? ROW_BTN_TXT_WIDTH : ROW_BTN_TXT_WIDTH_WIDE);
    mBtnTxt->setText(line);
}

std::string PopQuestSlot::rewardLine() {
    const auto reward = QuestMgr::getQuestReward(mQType, mIdx);
    // With no reward the button keeps its first line and an empty second one.
    if (!reward) return {};
    const std::string amount = std::to_string(reward->amount);
    switch (reward->type) {
        case QuestMgr::REWARD_GOLD:
        case QuestMgr::REWARD_ENERGY:
        case QuestMgr::REWARD_CRYSTAL:
            // Kinds 0 to 2 are the icon's frames.
            mPriceMark->setCurrentFrame(reward->type);
            mPriceMark->setVisible(true);
            return amount;
        case QuestMgr::REWARD_EQP_COUPON1:
            return pop_text::byLang("일반장비쿠폰 x", "一般鎧クーポン x", "Normal Armor coupon x") + amount;
        case QuestMgr::REWARD_EQP_COUPON2:
            return pop_text::byLang("고급장비쿠폰 x", "高級鎧クーポン x", "Ultimate Armor coupon x") + amount;
        case QuestMgr::REWARD_EQP_COUPON3:
            return pop_text::byLang("최고급장비쿠폰 x", "最高級鎧クーポン x", "Superior Armor coupon x") +
                   amount;
        case QuestMgr::REWARD_START_EQP:
            return pop_text::byLang("일반장비세트", "一般機器セット", "Normal Armor Set");
        default:
            return {};
    }
}

void PopQuestSlot::hide() {
    stopListening();
}

void PopQuestSlot::destroy() {
    stopListening();
    // The listener goes while the button still exists. The members share ownership of the
    // children, so each pointer is reset as well; leaving the display list alone would not free
    // them.
    removeChildren(0, -1, true);
    mBg.reset();
    mTxt.reset();
    mClearMark.reset();
    mPriceMark.reset();
    mBtnTxt.reset();
    mBtn.reset();
}

int PopQuestSlot::getQuestState() const {
    return QuestMgr::getInstance().getQuestState(mQType, mIdx);
}

void PopQuestSlot::stopListening() {
    // The null check lets the destructor run after `destroy`.
    if (mBtn) mBtn->removeEventListener(platform::Event::TRIGGERED, this);
    mListening = false;
}

void PopQuestSlot::onBtn(platform::Event&) {
    // Only a cleared quest's button listens; the engine checks again and sends the claim.
    QuestMgr::getInstance().getReward(mQType, mIdx);
}
