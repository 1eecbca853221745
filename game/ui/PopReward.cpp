/*
 * Shows a reward in a popup that offers either a lone OK or a video button beside Cancel. The
 * parts are built once by `draw`, on first reaching the stage or at the first `init`, whichever
 * comes first. Each `init` then refills them, picks the button layout, arms the buttons and starts
 * the opening tween. OK and Cancel both end in `destroy`, which undoes the arming and the tween,
 * while the video button only opens a message and leaves this popup as it is.
 */
#include "ui/PopReward.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "manager/AdMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/events/Event.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

using platform::Tween;

namespace {

// Japanese gets its own font; every other language shares the game's font.
std::string rewardFont() {
    return Lang::isJapanese() ? "Verdana" : Assets::FONT_GODO;
}

std::string rewardTitle() {
    if (Lang::isKorean()) return "보상 획득!";
    if (Lang::isJapanese()) return "補償獲得";
    return "Rewards";
}

}  // namespace

PopReward::PopReward(Game& game) : mGame(game) {
    setVisible(false);
    addEventListener(platform::Event::ADDED_TO_STAGE, this, &PopReward::onAddedToStage);
}

PopReward::~PopReward() {
    // The opening tween works on this object, so it must not outlive it.
    Tween::killOwnedBy(this);
}

void PopReward::onAddedToStage(platform::Event&) {
    draw();
}

void PopReward::draw() {
    // Both `onAddedToStage` and `init` come here; the flag makes the second call harmless, where a
    // rebuild would add every part twice.
    if (mDrawn) return;
    mDrawn = true;
    removeEventListener(platform::Event::ADDED_TO_STAGE, this, &PopReward::onAddedToStage);
    const auto atlas = Assets::getPopupCommon();
    mBackBox = std::make_shared<platform::Quad>(BACK_W, BACK_H, 0x000000);
    // The origin is the centre, so half the size is taken off: a width of 1600 spans -800 to 800.
    // The other parts are centred the same way.
    mBackBox->setPosition(-BACK_W / 2, -BACK_H / 2);
    mBackBox->setAlpha(BACK_ALPHA);
    addChild(mBackBox);

    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, "popBgS0000"));
    mBg->setPosition(-mBg->width() / 2, -mBg->height() / 2);
    mBg->setTouchable(false);
    addChild(mBg);

    mTitleTxt =
        std::make_shared<platform::TextField>(300, 34, rewardTitle(), rewardFont(), 24, 0xFFCC00, true);
    mTitleTxt->setPosition(-150, -150);
    mTitleTxt->setAutoScale(true);
    mTitleTxt->setTouchable(false);
    addChild(mTitleTxt);

    mRewardIcon = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "rewardIcon", 4));
    // The frames are separate icons, not an animation, so playback is stopped and `init` picks
    // one.
    mRewardIcon->pause();
    mRewardIcon->setPosition(-mRewardIcon->width() / 2, -92);
    mRewardIcon->setTouchable(false);
    addChild(mRewardIcon);

    mMsgTxt = std::make_shared<platform::TextField>(320, 50, "", rewardFont(), 20, 0xFFFFFF, false);
    mMsgTxt->setPosition(-160, -8);
    mMsgTxt->setIsHtml(true);
    mMsgTxt->setAutoScale(true);
    mMsgTxt->setTouchable(false);
    addChild(mMsgTxt);

    mVideoBtn = std::make_shared<CommonBtn>(CommonBtn::STR_MORE_BOX, CommonBtn::TYPE_LIGHT);
    mOkBtn = std::make_shared<CommonBtn>(CommonBtn::STR_OK, CommonBtn::TYPE_DARK);
    mCancelBtn = std::make_shared<CommonBtn>(CommonBtn::STR_CANCEL, CommonBtn::TYPE_DARK);
    for (const auto& button : {mVideoBtn, mOkBtn, mCancelBtn}) {
        button->setY(BUTTON_Y);
        addChild(button);
    }
}

void PopReward::init(int icon, const std::string& text, bool videoOffer, const std::string& boxType) {
    // Ensures the parts exist before they are filled, even if the popup has not reached the stage
    // yet.
    draw();
    mIcon = icon;
    mText = text;
    mVideoOffer = videoOffer;
    setScale(0.5);
    // Grows from half to full size in 0.2 s. The owner is named so that `destroy` and the
    // destructor can end the tween by it.
    Tween::to(this, OPEN_T, {{"scale", 1.0}}, {.ease = platform::Ease::circOut, .owner = this});
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_OPEN);

    // Four frames allow 0 to 3: an icon of 7 shows frame 3 and -1 shows frame 0. `mIcon` keeps the
    // number as given.
    mRewardIcon->setCurrentFrame(std::clamp(icon, 0, mRewardIcon->numFrames() - 1));
    _box_type = boxType;
    mTitleTxt->setText(rewardTitle());
    mMsgTxt->setText(text);

    // Judged once, now: a video that comes ready later adds no button.
    const bool more = videoOffer && AdMgr::getInstance().hasVideoAd();
    // The two layouts exclude each other: either the video button at -80 with Cancel at 80, or OK
    // alone at 0.
    mVideoBtn->setVisible(more);
    mCancelBtn->setVisible(more);
    mOkBtn->setVisible(!more);
    mVideoBtn->setX(-BUTTON_X);
    mCancelBtn->setX(BUTTON_X);
    mOkBtn->setX(0);

    // `init` may run again while the popup is open, so the listeners are added only if a `destroy`
    // has removed them.
    if (!mArmed) {
        mArmed = true;
        mVideoBtn->addEventListener(platform::Event::TRIGGERED, this, &PopReward::onVideo);
        mOkBtn->addEventListener(platform::Event::TRIGGERED, this, &PopReward::onClose);
        mCancelBtn->addEventListener(platform::Event::TRIGGERED, this, &PopReward::onClose);
    }
    setVisible(true);
}

void PopReward::destroy() {
    // The guard also covers a call before the first `init`, when the buttons may not have been
    // built.
    if (mArmed) {
        mArmed = false;
        mVideoBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopReward::onVideo);
        mOkBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopReward::onClose);
        mCancelBtn->removeEventListener(platform::Event::TRIGGERED, this, &PopReward::onClose);
    }
    Tween::killOwnedBy(this);
    // Closing within the first 0.2 s stops the tween partway, for instance at 0.8, so full size is
    // restored by hand.
    setScale(1);
    setVisible(false);
}

void PopReward::onClose(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_POP_CLOSE);
    destroy();
}

// The message asks first; its OK starts the video, and the ad manager opens this chest again
// once the video is watched to its end.
void PopReward::onVideo(platform::Event&) {
    PopMsg::getInstance().init("ready_video_box");
}
