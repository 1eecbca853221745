// The stage map's difficulty overlay: opening over a tapped card, the locks of its
// difficulties, starting a stage and closing.
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "gameManager/DataMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/stage/StageBtn.hpp"
#include "objects/stage/StageSlot.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Quad.hpp"
#include "platform/events/Touch.hpp"
#include "platform/events/TouchEvent.hpp"
#include "screens/InStage.hpp"

// Opens the overlay for a tapped card. A locked card, or a screen that is not drawn, ignores the
// tap before any sound plays.
void InStage::touchHandler(StageSlot& card) {
    if (!isDraw || !card.isUnlock()) return;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_STAGE_BTN);
    mMkSp->setVisible(true);
    mMkQd->setVisible(true);
    mMkQd->setAlpha(0);
    // A close still fading out would hide the layer when it finishes, so its tween has to go
    // before the new fade starts.
    platform::Tween::killTweensOf(mMkQd.get());
    platform::Tween::to(mMkQd.get(), DIM_TIME, {{"alpha", DIM_ALPHA}},
                        {.ease = platform::Ease::circOut, .owner = this});
    mNowSlot->init(card.idx());
    mNowSlot->setClear();
    // setButtons works from mNowSlot, so init with the tapped card's index comes first.
    setButtons(*mNowSlot);
    // Until this call runs, neither the dim layer nor the difficulty buttons react, so the tap
    // that opened the overlay cannot also act on it.
    platform::Tween::delayedCall(
        OVERLAY_ARM_DELAY, [this] { armOverlay(); }, this);
}

// Stage type "F" shows only the hell button, moved to the middle place and never locked. The other
// types restore all three buttons and their own heights, which undoes what an earlier "F" card
// left behind.
void InStage::setButtons(const StageSlot& card) {
    const DataMgr& data = DataMgr::getInstance();
    const std::string letter = card.getBgType();
    if (letter == "F") {
        mNormalBtn->setVisible(false);
        mHardBtn->setVisible(false);
        mHellBtn->setVisible(true);
        mHellBtn->setY(BUTTON_Y[1]);
        mHellBtn->setBtn(data.getStageClear(letter, 2) == "1", false);
        return;
    }
    // The first k difficulties cleared in a row are open with their tick, the next one is open,
    // the rest stay locked.
    int k = 0;
    while (k < 3 && data.getStageClear(letter, k) == "1") ++k;
    const std::array<StageBtn*, 3> buttons = difficultyBtns();
    for (int d = 0; d < 3; ++d) {
        StageBtn& button = *buttons[static_cast<std::size_t>(d)];
        button.setVisible(true);
        button.setY(BUTTON_Y[static_cast<std::size_t>(d)]);
        // With k = 1, difficulty 0 is ticked, 1 is open and 2 is locked; with k = 3 all are
        // ticked. Clears of "1", "0", "1" also give k = 1, so a gap keeps the last one locked.
        button.setBtn(d<k, d> k);
    }
}

void InStage::armOverlay() {
    // Two quick taps on cards can schedule two of these calls; the flag keeps the listeners from
    // being added twice.
    if (mOverlayArmed) return;
    mOverlayArmed = true;
    mMkQd->addEventListener(platform::TouchEvent::TOUCH, this, &InStage::onDimTouch);
    for (StageBtn* button : difficultyBtns())
        button->addEventListener(platform::Event::TRIGGERED, this, &InStage::onDifficulty);
}

void InStage::disarmOverlay() {
    if (!mOverlayArmed) return;
    mOverlayArmed = false;
    mMkQd->removeEventListener(platform::TouchEvent::TOUCH, this, &InStage::onDimTouch);
    for (StageBtn* button : difficultyBtns())
        button->removeEventListener(platform::Event::TRIGGERED, this, &InStage::onDifficulty);
}

void InStage::onDimTouch(platform::Event& event) {
    auto& touch = static_cast<platform::TouchEvent&>(event);
    if (!touch.getTouch(mMkQd.get(), platform::TouchPhase::BEGAN)) return;
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK_S);
    // Disarming before the fade means a second touch cannot start another close.
    disarmOverlay();
    mMkSp->setVisible(false);
    // The fading layer still swallows touches until it is hidden.
    platform::Tween::to(mMkQd.get(), DIM_TIME, {{"alpha", 0.0}},
                        {.onComplete = [quad = mMkQd.get()] { quad->setVisible(false); }, .owner = this});
}

void InStage::onDifficulty(platform::Event& event) {
    auto* button = dynamic_cast<StageBtn*>(event.currentTarget());
    if (!button) return;
    // A locked button still listens, so it answers with the cancel sound and leaves the overlay
    // open and armed.
    if (button->isLock()) {
        SoundMgr::getInstance().playSound(SoundMgr::SOUND_CANCEL);
        return;
    }
    startStage(*button);
}

void InStage::startStage(const StageBtn& button) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_START);
    // The screen change waits for START_DELAY; without the listeners a second press in that time
    // cannot start the stage again or close the overlay.
    disarmOverlay();
    ArenaMgr& arena = ArenaMgr::getInstance();
    const std::string letter = mNowSlot->getBgType();
    arena.setBgType(letter);
    // The last stage is always fought at its one difficulty.
    arena.setDifficulty(letter == "F" ? 2 : button.idx());
    platform::Tween::delayedCall(
        START_DELAY,
        [this] {
            NavigationEvent event = NavigationEvent::changeScreen("stageToArena");
            dispatchEvent(event);
        },
        this);
}
