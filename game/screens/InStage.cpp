/*
 * Draws the stage map in timed steps, then runs an entry sequence that is repeated on later visits
 * while the parts still exist. Entry resets the cards, lets them play a pending clear or unlock,
 * and arms the scrolling row after a delay that depends on whether one is unlocking. An unlocking
 * card calls back into the screen for a burst, which runs as a chain of delayed calls. Those calls
 * and the tweens are owned by the screen, so disposal can cancel them together before the parts
 * are freed.
 */
#include "screens/InStage.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "Game.hpp"
#include "events/NavigationEvent.hpp"
#include "gameManager/AniMgr.hpp"
#include "gameManager/ArenaMgr.hpp"
#include "manager/SoundMgr.hpp"
#include "objects/CommonBtn.hpp"
#include "objects/stage/StageBtn.hpp"
#include "objects/stage/StageSlot.hpp"
#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/text/TextField.hpp"
#include "util/Lang.hpp"
#include "util/ScrollSprite.hpp"
#include "util/StageMetrics.hpp"

namespace {

constexpr double MAP_HEIGHT = 480;
constexpr double MAP_ROW_WINDOW = 800;
constexpr double MAP_BACKDROP_Y = 250;
constexpr int MAP_BURST_FRAMES = 8;

}  // namespace

InStage::InStage(Game& game) : mGame(game) {
    setVisible(false);
}

InStage::~InStage() {
    // Pending delayed calls hold a raw `this`, so they must not outlive the screen.
    platform::Tween::killOwnedBy(this);
}

// ---- building ----

void InStage::initialize() {
    // A drawn map is only entered again, without rebuilding. A call during building is ignored,
    // since a second chain of steps would add every part twice.
    if (isDraw) {
        enter();
        return;
    }
    if (mBuilding) return;
    mBuilding = true;
    drawStep(0);
}

// Each step sets the loading text, draws its part and schedules the next, so frames can be shown
// in between: step 0 runs at once, step 1 after 0.1 s and the last after 0.2 s.
void InStage::drawStep(int step) {
    switch (step) {
        case 0:
            mGame.setLoadingStr("10%");
            drawBg();
            break;
        case 1:
            mGame.setLoadingStr("30%");
            drawRow();
            break;
        default:
            mGame.setLoadingStr("80%");
            drawOverlay();
            mBuilding = false;
            // Set before `enter`, because `activeScrollEvent` does nothing while this is false.
            isDraw = true;
            enter();
            return;
    }
    platform::Tween::delayedCall(
        DRAW_STEP, [this, step] { drawStep(step + 1); }, this);
}

void InStage::drawBg() {
    mBg = std::make_shared<platform::Image>(Assets::getFrame(Assets::getStage2(), "stageBg0000"));
    // The pivot at half the texture's width keeps the picture centred whatever the stage width is.
    mBg->setPivotX(mBg->texture()->width() / 2);
    mBg->setPosition(StageMetrics::STAGE_CENTER_X(), 0);
    // Nothing lies below it: drawn opaque.
    mBg->setBlendMode(platform::BlendMode::NONE);
    mBg->setTouchable(false);
    addChild(mBg);
    mBackBtn = CommonBtn::mainBackButton();
    mBackBtn->setPosition(BACK_X, BACK_Y);
    mBackBtn->addEventListener(platform::Event::TRIGGERED, this, &InStage::onBack);
    addChild(mBackBtn);
}

void InStage::drawRow() {
    mStageSc = std::make_shared<ScrollSprite>();
    mStageSc->setPosition(ROW_X + StageMetrics::WIDTH_FIX(), ROW_Y);
    std::vector<platform::DisplayObjectPtr> items;
    for (int i = 0; i < ArenaMgr::STAGE_COUNT; ++i) {
        auto card = std::make_shared<StageSlot>(*this, i);
        // The row and this list share the same cards; the list keeps them reachable by their own
        // type, in stage order.
        mVStageSlot.push_back(card);
        items.push_back(card);
    }
    // With six cards 211 apart, the last begins 1055 after the first, beyond the 800-wide window,
    // so the row has to scroll to show it.
    mStageSc->initData(std::move(items), platform::Rectangle{0, 0, MAP_ROW_WINDOW, StageSlot::HEIGHT},
                       ScrollSprite::ROW, STAGE_STEP, false);
    addChild(mStageSc);
}

// The order of adding sets the stacking: the burst lies over the row, the dim layer over the
// burst, and the overlay's contents on top.
void InStage::drawOverlay() {
    const auto atlas = Assets::getStage();
    mUnlockAni = std::make_shared<platform::MovieClip>(
        Assets::getFrames(atlas, "unlockEff", MAP_BURST_FRAMES), BURST_FPS);
    mUnlockAni->setBlendMode(platform::BlendMode::ADD);
    // A central pivot makes the burst grow evenly around the padlock when its scale changes.
    mUnlockAni->setPivotX(mUnlockAni->width() / 2);
    mUnlockAni->setPivotY(mUnlockAni->height() / 2);
    mUnlockAni->setScale(BURST_SCALE);
    mUnlockAni->setVisible(false);
    mUnlockAni->setTouchable(false);
    addChild(mUnlockAni);
    mMkQd = std::make_shared<platform::Quad>(StageMetrics::STAGE_WIDTH(), MAP_HEIGHT, 0x000000);
    mMkQd->setAlpha(0);
    mMkQd->setVisible(false);
    addChild(mMkQd);
    mMkSp = std::make_shared<platform::Sprite>();
    mMkSp->setVisible(false);
    addChild(mMkSp);
    const double fix = StageMetrics::WIDTH_FIX();
    // This card has -1 instead of a stage index and is not in `mVStageSlot`, so the loops in
    // `enter` leave it alone.
    mNowSlot = std::make_shared<StageSlot>(*this, -1);
    mNowSlot->setPosition(COPY_X + fix, COPY_Y);
    mMkSp->addChild(mNowSlot);
    mNormalBtn = std::make_shared<StageBtn>(0);
    mHardBtn = std::make_shared<StageBtn>(1);
    mHellBtn = std::make_shared<StageBtn>(2);
    for (const auto& button : {mNormalBtn, mHardBtn, mHellBtn}) {
        // The button's own index picks its height, so 1 stands at 205; an index must stay within 0
        // to 2.
        button->setPosition(BUTTON_X + fix, BUTTON_Y[static_cast<std::size_t>(button->idx())]);
        mMkSp->addChild(button);
    }
    mXBtn = std::make_shared<platform::Image>(Assets::getFrame(atlas, "xBtn0000"));
    mXBtn->setPivotX(mXBtn->width() / 2);
    mXBtn->setPivotY(mXBtn->height() / 2);
    mXBtn->setPosition(X_BTN_X + fix, X_BTN_Y);
    // A tap on the mark falls through to the dim layer, which closes the overlay.
    mXBtn->setTouchable(false);
    mMkSp->addChild(mXBtn);
}

// ---- entering ----

void InStage::enter() {
    mGame.setLoadingStr("100%");
    mGame.hideInterload();
    mLoadingAni = AniMgr::getInstance().getInter("LoadingBg");
    if (mLoadingAni) {
        // The animation is shared with other owners, so any pose left from earlier use is cleared
        // first.
        mLoadingAni->skeleton().setToSetupPose();
        // Index 1 puts it just above the background; the minimum keeps the index valid if there
        // are no children.
        addChildAt(mLoadingAni, std::min(1, numChildren()));
        mLoadingAni->setTouchable(false);
        mLoadingAni->setPosition(StageMetrics::STAGE_CENTER_X(), MAP_BACKDROP_Y);
        platform::Juggler::defaultJuggler().add(mLoadingAni);
        mLoadingAni->state().setAnimationByName(0, "play_01", true);
    }
    // An overlay left open on an earlier visit must not cover the map on return.
    mMkQd->setVisible(false);
    mMkSp->setVisible(false);
    for (const auto& card : mVStageSlot) card->init(card->idx());

    ArenaMgr& arena = ArenaMgr::getInstance();
    const std::string marked = arena.stageAniBg();
    if (marked.empty()) {
        activeScrollEvent();
    } else {
        // The row is moved to the marked stage, and the back button stays hidden until
        // `activeScrollEvent` brings it back.
        mStageSc->setSpPos(ArenaMgr::getStageUnlockPos(marked), 0);
        mBackBtn->setVisible(false);
    }
    bool unlocking = false;
    // `setClear` stands on the left of the "or" so that it runs for every card. The other way
    // round, the first unlocking card would stop the later calls.
    for (const auto& card : mVStageSlot) unlocking = card->setClear() || unlocking;
    // Comes after the mark has been read and every card has had its `setClear` call, because it
    // overwrites the clear data.
    arena.initClearAni("", -1);
    platform::Tween::delayedCall(
        unlocking ? ARM_DELAY_UNLOCK : ARM_DELAY, [this] { activeScrollEvent(); }, this);
    SoundMgr::getInstance().playMusic(SoundMgr::BGM_STAGE0);
    setVisible(true);
}

void InStage::activeScrollEvent() {
    if (!isDraw) return;
    mStageSc->init(false, [this](const platform::DisplayObjectPtr& item) {
        // The cast holds because `drawRow` fills the row with StageSlot cards only.
        touchHandler(static_cast<StageSlot&>(*item));
    });
    mBackBtn->setVisible(true);
}

void InStage::onBack(platform::Event&) {
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_CLICK);
    NavigationEvent event = NavigationEvent::changeScreen("stageToGame");
    dispatchEvent(event);
}

// ---- the unlock burst ----

void InStage::actUnlockAni(StageSlot& card) {
    if (!isDraw) return;
    // Measured in this screen's coordinates, since the card sits in the scrolled row while the
    // burst is a child of the screen.
    const auto bounds = card.lockMark().getBounds(this);
    mUnlockAni->setPosition(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    mUnlockAni->setVisible(false);
    platform::Tween::delayedCall(
        BURST_SHOW_DELAY, [this] { burstShow(); }, this);
}

void InStage::burstShow() {
    // An earlier burst ends transparent, and a cancelled one may stop at any size, so scale and
    // alpha are set afresh.
    mUnlockAni->setScale(BURST_SCALE);
    mUnlockAni->setAlpha(0);
    mUnlockAni->setVisible(true);
    mUnlockAni->stop();
    mUnlockAni->play();
    platform::Juggler::defaultJuggler().add(mUnlockAni);
    platform::Tween::to(mUnlockAni.get(), BURST_FADE_IN, {{"alpha", 1.0}}, {.owner = this});
    SoundMgr::getInstance().playSound(SoundMgr::SOUND_STAGE_OPEN, 1, STAGE_OPEN_FROM_MS);
    // The next stage waits exactly as long as this tween lasts, so the growth starts when the
    // fade-in ends; the later stages are chained the same way.
    platform::Tween::delayedCall(
        BURST_FADE_IN, [this] { burstGrow(); }, this);
}

void InStage::burstGrow() {
    // The back-out ease carries the scale slightly past 9.6 before it settles there.
    platform::Tween::to(mUnlockAni.get(), BURST_GROW, {{"scale", BURST_BIG_SCALE}},
                        {.ease = platform::Ease::backOut, .owner = this});
    platform::Tween::delayedCall(
        BURST_GROW, [this] { burstShrink(); }, this);
}

void InStage::burstShrink() {
    platform::Tween::to(mUnlockAni.get(), BURST_SHRINK, {{"scale", BURST_SCALE}, {"alpha", 0.0}},
                        {.owner = this});
    platform::Tween::delayedCall(
        BURST_SHRINK, [this] { burstEnd(); }, this);
}

void InStage::burstEnd() {
    mUnlockAni->stop();
    mUnlockAni->setVisible(false);
    // Pairs with the add in `burstShow`, so the hidden clip is no longer advanced.
    platform::Juggler::defaultJuggler().remove(mUnlockAni.get());
}

// ---- leaving ----

void InStage::takeBackdropOff() {
    if (!mLoadingAni) return;
    // The one backdrop animation may have moved on to another owner; only ours is stopped.
    if (mLoadingAni->parent() == this) {
        platform::Juggler::defaultJuggler().remove(mLoadingAni.get());
        removeChild(mLoadingAni.get());
    }
    mLoadingAni.reset();
}

void InStage::disposeTemporarily() {
    setVisible(false);
    // Comes before any part is freed, so that no pending build step, arming or burst stage can run
    // on missing parts. The null checks below allow a call in the middle of building.
    platform::Tween::killOwnedBy(this);
    // The shared backdrop must leave the child list before `removeChildren` disposes what is left
    // in it.
    takeBackdropOff();
    if (mStageSc) {
        mStageSc->destroy();
        for (const auto& card : mVStageSlot) card->destroy();
        mStageSc->disposeData();
    }
    mVStageSlot.clear();
    if (mNowSlot) mNowSlot->destroy();
    disarmOverlay();
    // Killed by target as well, which also covers tweens on these parts that have another owner.
    if (mMkQd) platform::Tween::killTweensOf(mMkQd.get());
    if (mUnlockAni) {
        platform::Tween::killTweensOf(mUnlockAni.get());
        platform::Juggler::defaultJuggler().remove(mUnlockAni.get());
    }
    SoundMgr::getInstance().stopAll();
    removeChildren(0, -1, true);
    mBg.reset();
    mBackBtn.reset();
    mStageSc.reset();
    mUnlockAni.reset();
    mMkQd.reset();
    mMkSp.reset();
    mNowSlot.reset();
    mNormalBtn.reset();
    mHardBtn.reset();
    mHellBtn.reset();
    mXBtn.reset();
    // Clearing both flags lets the next `initialize` start again from step 0, even if this visit
    // ended during building.
    mBuilding = false;
    isDraw = false;
}
