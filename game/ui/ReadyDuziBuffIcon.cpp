/*
 * Draws one buff button and turns a tap into a state change in `BuffMgr`, which owns the state;
 * the object itself keeps only its type, its armed flag and its pictures. The constructor hangs
 * icon, name and label on the button's overlay and sets their first frames. `init` attaches the
 * tap handler and redraws, a tap reads the state, may change it and redraws, and `destroy`
 * detaches the handler. A state changed elsewhere shows only after `updateBtn` or `init`.
 */
#include "ui/ReadyDuziBuffIcon.hpp"

#include <string>

#include "Assets.hpp"
#include "gameManager/BuffMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/events/Event.hpp"
#include "ui/PopMsg.hpp"
#include "util/Lang.hpp"

namespace {

// The label clip holds three frames a language, Korean, English, Japanese, each in the order
// chosen, offered, in use.
int stateColumn(int state) {
    if (state == BuffMgr::BUFF_ACTIVE) return 0;
    if (state == BuffMgr::BUFF_IN_USE) return 2;
    // A state that is neither chosen nor in use counts as offered.
    return 1;
}

int languageRow(const std::string& lang) {
    if (lang == "ko") return 0;
    if (lang == "ja") return 2;
    return 1;
}

// The name pictures go Korean 0000, English 0001, Japanese 0002.
std::string nameSuffix() {
    if (Lang::isKorean()) return "0000";
    if (Lang::isJapanese()) return "0002";
    return "0001";
}

}  // namespace

// Row times three plus column: English in use is 1 * 3 + 2 = 5, and Japanese in use is 2 * 3 + 2 =
// 8, the last of the nine frames.
int ReadyDuziBuffIcon::labelFrame(int state, const std::string& lang) {
    return languageRow(lang) * 3 + stateColumn(state);
}

// Chosen and in use share frame 0; only the offered state has frame 1.
int ReadyDuziBuffIcon::iconFrame(int state) {
    return state == BuffMgr::BUFF_DEACTIVE ? 1 : 0;
}

ReadyDuziBuffIcon::ReadyDuziBuffIcon(int type) : mType(type) {
    const auto atlas = Assets::getArena();
    // The type becomes part of the frame names, so it must be one the atlas has art for.
    const std::string digit = std::to_string(type);
    mBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, "buffIcon" + digit + "0000"));
    addChild(mBtn);
    // Name and label are both centred on the width of the button's up picture.
    const double w = mBtn->upState()->width();

    mIcon = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "buffIcon" + digit, 2));
    mIcon->setTouchable(false);
    mBtn->overlay().addChild(mIcon);

    mName = std::make_shared<platform::Image>(Assets::getFrame(atlas, "buffTxt" + digit + nameSuffix()));
    mName->setPosition(w / 2 - mName->width() / 2, NAME_Y);
    mName->setTouchable(false);
    mBtn->overlay().addChild(mName);

    mLabel = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "buffIconTxt", 9));
    mLabel->setPosition(w / 2 - mLabel->width() / 2 + LABEL_SHIFT, LABEL_Y);
    mLabel->setTouchable(false);
    mBtn->overlay().addChild(mLabel);
    updateBtn();
}

ReadyDuziBuffIcon::~ReadyDuziBuffIcon() {
    destroy();
}

void ReadyDuziBuffIcon::init() {
    if (!mArmed) {
        mArmed = true;
        mBtn->addEventListener(platform::Event::TRIGGERED, this, &ReadyDuziBuffIcon::onTap);
    }
    updateBtn();
}

void ReadyDuziBuffIcon::destroy() {
    if (!mArmed) return;
    mArmed = false;
    mBtn->removeEventListener(platform::Event::TRIGGERED, this, &ReadyDuziBuffIcon::onTap);
}

void ReadyDuziBuffIcon::updateBtn() {
    const int state = BuffMgr::getInstance().getShopBuff(mType);
    mIcon->setCurrentFrame(iconFrame(state));
    mLabel->setCurrentFrame(labelFrame(state, Lang::code()));
}

void ReadyDuziBuffIcon::onTap(platform::Event&) {
    BuffMgr& buffs = BuffMgr::getInstance();
    SoundMgr& sound = SoundMgr::getInstance();
    // The state is read at the tap, not taken from the frame shown, so an outdated picture cannot
    // turn the toggle the wrong way.
    switch (buffs.getShopBuff(mType)) {
        case BuffMgr::BUFF_DEACTIVE:
            // Nothing is charged yet: the crystals held must cover every chosen buff.
            if (!buffs.chkShopBuffCash(mType)) {
                PopMsg::getInstance().init("not_enough_jewel");
                return;
            }
            sound.playSound(SoundMgr::SOUND_STAGE_BTN);
            buffs.setShopBuff(mType, BuffMgr::BUFF_ACTIVE);
            break;
        case BuffMgr::BUFF_ACTIVE:
            sound.playSound(SoundMgr::SOUND_CANCEL);
            buffs.setShopBuff(mType, BuffMgr::BUFF_DEACTIVE);
            break;
        default:
            // A free buff cannot be given back.
            sound.playSound(SoundMgr::SOUND_CLICK_S);
            // Nothing has changed, so the redraw is skipped.
            return;
    }
    updateBtn();
}
