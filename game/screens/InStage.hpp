#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"

namespace platform {
class Button;
class Event;
class Image;
class MovieClip;
class Quad;
}  // namespace platform

class Game;
class ScrollSprite;
class StageBtn;
class StageSlot;

/// The stage map: six stage cards in a row the player drags, each showing the main
/// dinobot's progress; a tap on an open card brings up the difficulty overlay, whose open
/// difficulties start the stage battle ("stageToArena"); the back button returns to the base
/// ("stageToGame"). Built once by the root, hidden. `initialize` draws it in three steps 0.1 s
/// apart ("10%", "30%", "80%"), then enters ("100%"): a first clear that the battle left
/// behind plays its star and, when it completes a stage, the next card's unlock, with the row
/// unarmed until it ends. `disposeTemporarily` frees everything and cancels every step still
/// pending, so nothing of a visit runs after it.
class InStage : public platform::Sprite {
  public:
    static constexpr double DRAW_STEP = 0.1;
    /// Cards stand this far apart in the row.
    static constexpr double STAGE_STEP = 211;
    static constexpr double ROW_X = 20;
    static constexpr double ROW_Y = 110;
    static constexpr double BACK_X = 10;
    static constexpr double BACK_Y = 10;
    /// The row comes back this long after the entry, or after an unlock.
    static constexpr double ARM_DELAY = 1.3;
    static constexpr double ARM_DELAY_UNLOCK = 3.3;
    // The unlock burst, from its placing over the padlock.
    static constexpr double BURST_SHOW_DELAY = 0.5;
    static constexpr double BURST_FADE_IN = 0.6;
    static constexpr double BURST_GROW = 0.3;
    static constexpr double BURST_SHRINK = 0.1;
    static constexpr double BURST_SCALE = 2;
    static constexpr double BURST_BIG_SCALE = 9.6;
    static constexpr double BURST_FPS = 30;
    static constexpr double STAGE_OPEN_FROM_MS = 1000;
    // The difficulty overlay.
    static constexpr double DIM_ALPHA = 0.9;
    static constexpr double DIM_TIME = 0.5;
    static constexpr double OVERLAY_ARM_DELAY = 0.5;
    static constexpr double START_DELAY = 0.5;
    static constexpr double COPY_X = 170;
    static constexpr double COPY_Y = 85;
    static constexpr double BUTTON_X = 420;
    static constexpr std::array<double, 3> BUTTON_Y = {125, 205, 285};
    static constexpr double X_BTN_X = 700;
    static constexpr double X_BTN_Y = 70;

    explicit InStage(Game& game);
    ~InStage() override;

    void initialize();
    void disposeTemporarily();
    /// Arms the row (its position kept, taps to `touchHandler`) and shows the back button.
    void activeScrollEvent();
    /// The row's tap: opens the difficulty overlay for an open card.
    void touchHandler(StageSlot& card);
    /// The unlocking card asks for the burst over its padlock.
    void actUnlockAni(StageSlot& card);

    bool isDrawn() const { return isDraw; }

    // The drawn parts, for tests; none while not drawn.
    const std::vector<std::shared_ptr<StageSlot>>& stageSlots() const { return mVStageSlot; }
    ScrollSprite* stageSc() const { return mStageSc.get(); }
    platform::Button* backBtn() const { return mBackBtn.get(); }
    platform::MovieClip* unlockAni() const { return mUnlockAni.get(); }
    platform::Quad* mkQd() const { return mMkQd.get(); }
    platform::Sprite* mkSp() const { return mMkSp.get(); }
    StageSlot* nowSlot() const { return mNowSlot.get(); }
    /// Normal, Hard and Very Hard.
    std::array<StageBtn*, 3> difficultyBtns() const {
        return {mNormalBtn.get(), mHardBtn.get(), mHellBtn.get()};
    }
    platform::Image* xBtn() const { return mXBtn.get(); }
    const platform::SkeletonAnimationPtr& loadingAni() const { return mLoadingAni; }
    /// True while the overlay's buttons and dim layer take taps.
    bool overlayArmed() const { return mOverlayArmed; }

  private:
    void drawStep(int step);
    void drawBg();
    void drawRow();
    void drawOverlay();
    void enter();
    void onBack(platform::Event& event);
    void burstShow();
    void burstGrow();
    void burstShrink();
    void burstEnd();
    void setButtons(const StageSlot& card);
    void armOverlay();
    void disarmOverlay();
    void onDimTouch(platform::Event& event);
    void onDifficulty(platform::Event& event);
    void startStage(const StageBtn& button);
    void takeBackdropOff();

    Game& mGame;
    bool isDraw = false;
    bool mBuilding = false;
    bool mOverlayArmed = false;
    platform::SkeletonAnimationPtr mLoadingAni;
    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<platform::Button> mBackBtn;
    std::vector<std::shared_ptr<StageSlot>> mVStageSlot;
    std::shared_ptr<ScrollSprite> mStageSc;
    std::shared_ptr<platform::MovieClip> mUnlockAni;
    std::shared_ptr<platform::Quad> mMkQd;
    std::shared_ptr<platform::Sprite> mMkSp;
    std::shared_ptr<StageSlot> mNowSlot;
    std::shared_ptr<StageBtn> mNormalBtn;
    std::shared_ptr<StageBtn> mHardBtn;
    std::shared_ptr<StageBtn> mHellBtn;
    std::shared_ptr<platform::Image> mXBtn;
};
