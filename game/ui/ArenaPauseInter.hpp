#pragma once

#include <memory>

#include "objects/CommonBtn.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"

class InArena;
namespace platform {
class Event;
}

/// The panel over a paused fight: a dark cover that takes every touch meant for the fight, a
/// tip drawn anew at every pause, and two buttons: Main leaves the battle, after the player
/// confirms it, without saving anything; Continue resumes the fight. The battle screen makes
/// it once, topmost and centred on the stage, and shows it when it accepts a pause. It has no
/// timers of its own.
class ArenaPauseInter : public platform::Sprite {
  public:
    static constexpr double COVER_WIDTH = 880;
    static constexpr double COVER_HEIGHT = 480;
    static constexpr double COVER_ALPHA = 0.9;
    static constexpr double TITLE_Y = -165;
    static constexpr double TIP_Y = -30;
    static constexpr double BUTTON_X = 100;
    static constexpr double BUTTON_Y = 150;

    explicit ArenaPauseInter(InArena& arena);
    ~ArenaPauseInter() override;

    /// Shows the panel with a new tip and arms both buttons.
    void init();
    /// Hides the panel and disarms both buttons.
    void hide();
    /// Drops the title's shadow filter.
    void destroy();

    bool armed() const { return mArmed; }
    CommonBtn& mainBtn() { return *mMainBtn; }
    CommonBtn& continueBtn() { return *mContinueBtn; }
    platform::TextField& titleTxt() { return *mTitleTxt; }
    platform::TextField& tipTxt() { return *mTipTxt; }
    platform::Quad& cover() { return *mCover; }

  private:
    void onMain(platform::Event& event);
    void onContinue(platform::Event& event);

    InArena& mArena;
    platform::QuadPtr mCover;
    platform::ImagePtr mBg;
    platform::TextFieldPtr mTitleTxt;
    platform::TextFieldPtr mTipTxt;
    CommonBtnPtr mMainBtn;
    CommonBtnPtr mContinueBtn;
    bool mArmed = false;
};

using ArenaPauseInterPtr = std::shared_ptr<ArenaPauseInter>;
