#pragma once

#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "platform/text/TextField.hpp"

class Game;

/// The transition overlay shown during every screen change: the shared background (borrowed
/// from the root on each `init`), a tip box with a random tip, a turning arrow and the percent
/// text that the screen being entered advances while it draws. Hidden until `init`; `hide`
/// fades it out over 0.15 s. It draws itself when it first reaches the stage.
class InterLoading : public platform::Sprite {
  public:
    static constexpr double FADE_TIME = 0.15;
    /// Radians the arrow turns each display frame.
    static constexpr double SPIN_STEP = 0.05;

    explicit InterLoading(Game& game);

    /// Shows the overlay over the shared background (without its animation), clears the
    /// percent text, shows a new tip and starts the arrow; a fade still running is dropped.
    void init();
    /// Fades out; when the fade ends the shared background is hidden if it is still here, the
    /// arrow stops and the overlay hides.
    void hide();
    void setLoadingStr(const std::string& text);

    const std::string& loadingStr() const;
    const std::string& tipText() const;
    bool isFading() const { return mFading; }
    bool isDrawn() const { return mDrawn; }
    const platform::ImagePtr& spinner() const { return mSpinner; }
    const platform::TextFieldPtr& percentField() const { return mPercent; }
    const platform::TextFieldPtr& tipField() const { return mTip; }

  private:
    void draw();
    void onAddedToStage(platform::Event& event);
    void onEnterFrame(platform::Event& event);
    void endFade();

    Game& mGame;
    platform::ImagePtr mTipBg;
    platform::ImagePtr mSpinner;
    platform::TextFieldPtr mPercent;
    platform::TextFieldPtr mTip;
    bool mDrawn = false;
    bool mFading = false;
};
