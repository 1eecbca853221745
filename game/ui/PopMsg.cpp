/*
 * Runs the shared message box: a message id is looked up in the catalog, its text, buttons and
 * sound are applied, and a press is answered by that message's own action. The box draws itself
 * once, on being added or at first use. `init` replaces what is on show, while `reinit` puts its
 * message in a queue until `destroy` closes the current one and opens the next. Values a message
 * asks to keep stay in mData and mData2 past the opening. The screens and the reward popup are
 * reached through the pointers given to `setGame`.
 */
#include "ui/PopMsg.hpp"

#include <utility>

#include "Assets.hpp"
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/events/Event.hpp"
#include "screens/InArena.hpp"
#include "screens/InGame.hpp"
#include "ui/PopMsgContext.hpp"
#include "ui/PopReward.hpp"
#include "util/Lang.hpp"

namespace {

// Layout in the box's own space; the root puts the box's origin at the centre of the stage.
constexpr double DIM_WIDTH = 1600;
constexpr double DIM_HEIGHT = 960;
constexpr double DIM_ALPHA = 0.7;
constexpr double BUTTON_Y = 105;
constexpr double BUTTON_PAIR_X = 85;
constexpr double X_BTN_X = 125;
constexpr double X_BTN_Y = -145;
constexpr double OPEN_SCALE = 0.5;
constexpr double OPEN_SECONDS = 0.2;

std::string fontForLang() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

}  // namespace

PopMsg::PopMsg() {
    setVisible(false);
    // The root adds the box while it builds its screens; that is when the box draws.
    addEventListener(platform::Event::ADDED, this, [this](platform::Event&) { draw(); });
}

PopMsg::~PopMsg() = default;

void PopMsg::draw() {
    if (mDrawn) return;
    // The flag and the removal come before the first child is added, so an ADDED event raised
    // while drawing cannot start a second drawing.
    mDrawn = true;
    removeEventListener(platform::Event::ADDED, this);

    mBackBox = std::make_shared<platform::Quad>(DIM_WIDTH, DIM_HEIGHT, 0x000000);
    // Centred on the box's origin, the layer spans -800 to 800 and -480 to 480. As part of the box
    // it grows too, so at the opening scale of 0.5 it covers 800 by 480.
    mBackBox->setPosition(-DIM_WIDTH / 2, -DIM_HEIGHT / 2);
    mBackBox->setAlpha(DIM_ALPHA);
    addChild(mBackBox);

    mBg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "popBgS0000"));
    mBg->setPosition(-mBg->width() / 2, -mBg->height() / 2);
    addChild(mBg);

    mOkBtn = std::make_shared<CommonBtn>(CommonBtn::STR_OK, CommonBtn::TYPE_DARK);
    mOkBtn->setY(BUTTON_Y);
    addChild(mOkBtn);
    mCancelBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CANCEL, CommonBtn::TYPE_DARK);
    mCancelBtn->setY(BUTTON_Y);
    addChild(mCancelBtn);

    mXBtn = std::make_shared<platform::Button>(Assets::getFrame(Assets::getPopupCommon(), "xBtnS0000"));
    mXBtn->setPosition(X_BTN_X, X_BTN_Y);
    addChild(mXBtn);

    mTitleTxt = std::make_shared<platform::TextField>(300, 40, "", fontForLang(), 28, 0xFFCC00, true);
    mTitleTxt->setPosition(-150, -120);
    mTitleTxt->setHAlign(platform::HAlign::CENTER);
    mTitleTxt->setVAlign(platform::VAlign::CENTER);
    mTitleTxt->setAutoScale(true);
    mTitleTxt->setTouchable(false);
    addChild(mTitleTxt);

    mMsgTxt = std::make_shared<platform::TextField>(320, 120, "", fontForLang(), 20, 0xFFFFFF, false);
    mMsgTxt->setPosition(-160, -60);
    mMsgTxt->setIsHtml(true);
    mMsgTxt->setHAlign(platform::HAlign::CENTER);
    mMsgTxt->setVAlign(platform::VAlign::TOP);
    mMsgTxt->setAutoScale(true);
    mMsgTxt->setTouchable(false);
    addChild(mMsgTxt);

    // One OK button is the starting state; an unknown id at the first opening shows it with empty
    // texts.
    setButton(1);
}

// Drawing on demand lets callers reach the parts before the box is added to a parent; the member
// would still be null without it.
CommonBtn& PopMsg::okBtn() {
    draw();
    return *mOkBtn;
}
CommonBtn& PopMsg::cancelBtn() {
    draw();
    return *mCancelBtn;
}
platform::Button& PopMsg::xBtn() {
    draw();
    return *mXBtn;
}
platform::TextField& PopMsg::titleTxt() {
    draw();
    return *mTitleTxt;
}
platform::TextField& PopMsg::msgTxt() {
    draw();
    return *mMsgTxt;
}
platform::Quad& PopMsg::backBox() {
    draw();
    return *mBackBox;
}

template <class T>
PopMsg::Ref<T>::Ref(T* object) : mObject(object) {
    if (!object) return;
    // `weak_from_this` locks to an empty pointer for an object that no shared_ptr owns. Such an
    // object is held by its bare address and not tracked, so it must outlive the box's use of it.
    if (auto shared = object->weak_from_this().lock()) {
        mLife = shared;
        mTracked = true;
    }
}

void PopMsg::setGame(Game* game, InGame* inGame, InArena* inArena, PopReward* popReward) {
    mGame = Ref<Game>(game);
    mInGame = Ref<InGame>(inGame);
    mInArena = Ref<InArena>(inArena);
    mPopReward = Ref<PopReward>(popReward);
}

// ---- opening and closing ----

void PopMsg::init(const std::string& type, Value data, Value data2) {
    // Opens at once, also over a message on show; the replaced one is not put in the queue.
    open(type, std::move(data), std::move(data2));
}

void PopMsg::reinit(const std::string& type, Value data, Value data2) {
    if (visible()) {
        // Only the id and the values wait; the text is composed at opening, in the language set by
        // then.
        mNextPopData.push_back({type, std::move(data), std::move(data2)});
        return;
    }
    open(type, std::move(data), std::move(data2));
}

void PopMsg::open(const std::string& type, Value data, Value data2) {
    draw();
    // Every opening grows the box again, also over a message already shown.
    platform::Tween::killTweensOf(this);
    setScale(OPEN_SCALE);
    platform::Tween::to(this, OPEN_SECONDS, {{"scale", 1.0}}, {.ease = platform::Ease::circOut});
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);

    mType = type;
    mShown = {type, data, data2};
    // An id the box does not know keeps the previous content under the new id.
    if (const auto* message = PopMsgCatalog::find(type)) applyMessage(*message, data, data2);

    armButtons();
    setVisible(true);
}

void PopMsg::applyMessage(const PopMsgCatalog::Message& message, const Value& data, const Value& data2) {
    const std::string lang = Lang::code();
    auto shown = PopMsgCatalog::compose(message, lang, data, data2);
    mTitleTxt->setFontName(fontForLang());
    mMsgTxt->setFontName(fontForLang());
    mTitleTxt->setText(shown.title);
    mMsgTxt->setText(shown.body);

    // A value the message does not keep is left as it was, not cleared: after NONE both fields
    // still hold what an earlier message stored.
    switch (message.keep) {
        case PopMsgCatalog::Keep::NONE:
            break;
        case PopMsgCatalog::Keep::DATA:
            mData = data;
            break;
        case PopMsgCatalog::Keep::DATA2:
            mData2 = data2;
            break;
        case PopMsgCatalog::Keep::BOTH:
            mData = data;
            mData2 = data2;
            break;
        case PopMsgCatalog::Keep::DATA2_WHEN_GIVEN:
            if (!data2.isNull()) mData2 = data2;
            break;
    }

    // The set comes first because it puts back the standard labels for counts below 3; a message's
    // own labels must be written after that.
    setButton(shown.buttons);
    if (!message.okLabel.empty()) mOkBtn->setStr(std::string(message.okLabel));
    if (!message.cancelLabel.empty()) mCancelBtn->setStr(std::string(message.cancelLabel));
    playExtraSound(message.sound);
}

void PopMsg::setButton(int count) {
    mButtonSet = count;
    mOkBtn->setVisible(count >= 1);
    mCancelBtn->setVisible(count >= 2);
    mXBtn->setVisible(count >= 3);
    // With two or three buttons OK sits at -85 and Cancel at 85; alone, OK moves to 0.
    mOkBtn->setX(count >= 2 ? -BUTTON_PAIR_X : 0);
    mCancelBtn->setX(BUTTON_PAIR_X);
    // Set 3 keeps the labels: its message writes its own right after.
    if (count < 3) {
        mOkBtn->setStr(CommonBtn::STR_OK);
        mCancelBtn->setStr(CommonBtn::STR_CANCEL);
    }
}

void PopMsg::playExtraSound(PopMsgCatalog::Sound sound) {
    SoundMgr& sounds = SoundMgr::getInstance();
    switch (sound) {
        case PopMsgCatalog::Sound::NONE:
            break;
        case PopMsgCatalog::Sound::COMMON_WARN:
            sounds.playCSound(SoundMgr::C_WARN);
            break;
        case PopMsgCatalog::Sound::SOUND_WARN:
            sounds.playSound(SoundMgr::SOUND_WARN);
            break;
        case PopMsgCatalog::Sound::SOUND_BUY:
            sounds.playSound(SoundMgr::SOUND_BUY);
            break;
        case PopMsgCatalog::Sound::SOUND_DEV_UPG:
            sounds.playSound(SoundMgr::SOUND_DEV_UPG);
            break;
    }
}

void PopMsg::destroy() {
    if (!mDrawn) return;
    disarmButtons();
    setVisible(false);
    if (mNextPopData.empty()) return;
    // Taken out of the queue before `open`, so the entry cannot be opened twice. When messages
    // waited, the box is therefore visible again after `destroy`.
    Queued next = std::move(mNextPopData.front());
    mNextPopData.pop_front();
    open(next.type, std::move(next.data), std::move(next.data2));
}

void PopMsg::hideChargePop() {
    if (mType == "conn_inapp") destroy();
}

// Shows a follow-up ahead of the waiting messages. Say A is on show and B waits: `destroy` closes
// A and opens B, the queue shrinks from 1 to 0, and so B goes back to the front. `init` then puts
// the follow-up over it, and B opens again when that one is closed. With an empty queue there is
// nothing to put back.
void PopMsg::closeAndFollowUp(const std::string& type, Value data, Value data2) {
    std::size_t queuedBefore = mNextPopData.size();
    destroy();
    if (visible() && mNextPopData.size() < queuedBefore) mNextPopData.push_front(mShown);
    init(type, std::move(data), std::move(data2));
}

// ---- buttons ----

void PopMsg::armButtons() {
    mOkBtn->addEventListener(platform::Event::TRIGGERED, this, &PopMsg::onPress);
    mCancelBtn->addEventListener(platform::Event::TRIGGERED, this, &PopMsg::onPress);
    mXBtn->addEventListener(platform::Event::TRIGGERED, this, &PopMsg::onPress);
}

void PopMsg::disarmButtons() {
    mOkBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopMsg::onPress);
    mCancelBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopMsg::onPress);
    mXBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopMsg::onPress);
}

void PopMsg::clearData() {
    mData = {};
    mData2 = {};
}

void PopMsg::onPress(platform::Event& event) {
    const auto* pressed = event.currentTarget();
    if (pressed == mOkBtn.get())
        pressOk();
    else if (pressed == mCancelBtn.get())
        pressCancel();
    else if (pressed == mXBtn.get())
        pressClose();
}

void PopMsg::pressOk() {
    answer(&PopMsgCatalog::Message::ok);
}

void PopMsg::pressCancel() {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    answer(&PopMsgCatalog::Message::cancel);
}

// `button` picks the ok or the cancel action of the message found under mType. An unknown id, or a
// message without that action, falls back to the context's `clearAndClose`.
void PopMsg::answer(PopMsgCatalog::Action PopMsgCatalog::Message::*button) {
    const PopMsgCatalog::Message* message = PopMsgCatalog::find(mType);
    PopMsgContext context(*this);
    if (message && message->*button)
        (message->*button)(context);
    else
        context.clearAndClose();
}

void PopMsg::pressClose() {
    const PopMsgCatalog::Message* message = PopMsgCatalog::find(mType);
    // The return matters: `pressCancel` has already played the closing sound and given the answer.
    if (message && message->closeIsCancel) {
        pressCancel();
        return;
    }
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    // Cleared before `destroy`, which may open the next queued message; the other way round would
    // wipe the values that message has just kept.
    clearData();
    destroy();
}

void PopMsg::changeScreen(const std::string& id) {
    // Dispatched on the box, the change climbs the tree to the root.
    NavigationEvent event = NavigationEvent::changeScreen(id);
    dispatchEvent(event);
}

// ---- relays ----

void PopMsg::showLoading() {
    // The box works without a root: with no game set the call does nothing.
    if (Game* root = game()) root->showMk();
}

void PopMsg::hideLoading() {
    if (Game* root = game()) root->hideMk();
}

void PopMsg::showTopMsg(const std::vector<std::string>& message, Value) {
    if (Game* root = game()) root->showCustomPopup("topMsg", message);
}

void PopMsg::showPopReward(int icon, const std::string& text, bool video, const std::string& chestType) {
    if (PopReward* reward = popReward()) reward->init(icon, text, video, chestType);
}

std::string PopMsg::getRewardBoxType() const {
    PopReward* reward = popReward();
    return reward ? reward->getRewardBoxType() : std::string();
}
