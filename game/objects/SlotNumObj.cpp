/*
 * Builds a counter panel in one of two looks and passes taps on its plus button to a stored
 * callback. `init` and `hide` add and remove the button's listener as a pair, with `mArmed`
 * recording which came last, so repeated calls to either are harmless to that pairing. The text
 * can be updated whether or not the button is armed.
 */
#include "objects/SlotNumObj.hpp"

#include "Assets.hpp"
#include "platform/events/Event.hpp"

namespace {

// Holds what differs between the two sizes; the rest of the layout is worked out from the
// pictures' own sizes.
struct SlotLook {
    const char* background;
    double textWidth;
    double textHeight;
    bool shrinkText;
    const char* plusUp;
    const char* plusDown;
};

constexpr SlotLook LARGE = {"slotBg0000", 62, 30, true, "slotBtn0000", "slotBtn0001"};
constexpr SlotLook SMALL = {"slotBgS0000", 80, 20, false, "slotBtnS0000", "slotBtnS0001"};

}  // namespace

SlotNumObj::SlotNumObj(std::string size) : mSize(std::move(size)) {
    const SlotLook& look = mSize == "B" ? LARGE : SMALL;
    const auto atlas = Assets::getGame();
    mBg = std::make_shared<platform::Image>(Assets::getFrame(atlas, look.background));
    addChild(mBg);

    mTxt = std::make_shared<platform::TextField>(look.textWidth, look.textHeight, "10/10", Assets::FONT_GODO,
                                                 16, 0xFFFFFF, true);
    mTxt->setAutoScale(look.shrinkText);
    mTxt->setTouchable(false);
    // Centres the text box vertically: a panel 40 high with a box 30 high gives y 5.
    mTxt->setPosition(4, (mBg->height() - look.textHeight) / 2);
    addChild(mTxt);

    // The plus button sits at the panel's right end, overlapping its edge a little.
    mPlusBtn = std::make_shared<platform::Button>(Assets::getFrame(atlas, look.plusUp), "",
                                                  Assets::getFrame(atlas, look.plusDown));
    mPlusBtn->setPosition(mBg->width() - mPlusBtn->width() / 2, (mBg->height() - mPlusBtn->height()) / 2);
    addChild(mPlusBtn);
}

SlotNumObj::~SlotNumObj() = default;

void SlotNumObj::init(std::function<void()> onPlus) {
    // Stored before the armed check, so a second `init` swaps the callback without registering the
    // listener again.
    mOnPlus = std::move(onPlus);
    if (mArmed) return;
    mPlusBtn->addEventListener(platform::Event::TRIGGERED, this, &SlotNumObj::onPlus);
    mArmed = true;
}

void SlotNumObj::hide() {
    if (!mArmed) return;
    // The callback itself stays stored, with whatever it captured, until the next `init` replaces
    // it.
    mPlusBtn->removeEventListener(platform::Event::TRIGGERED, this, &SlotNumObj::onPlus);
    mArmed = false;
}

void SlotNumObj::updateSlotNum(const std::string& text) {
    mTxt->setText(text);
}

void SlotNumObj::onPlus(platform::Event&) {
    // A copy, so a callback that arms the panel again does not replace itself mid-call.
    if (auto callback = mOnPlus) callback();
}
