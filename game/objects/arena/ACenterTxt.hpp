#pragma once

#include <memory>

#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/BrightnessFilter.hpp"

/// The battle's big announcements across the middle of the screen: READY turning into START
/// when a fight begins, WIN or LOSE after the last knock-out, TIER UP on the result panel. A
/// word over a bar, run by a fixed chain of tweens and delayed calls in seconds; the battle's
/// speed factor and its pause do not touch it. The battle screen places it at the stage
/// centre; it takes no touches and hides when its chain ends.
class ACenterTxt : public platform::Sprite {
  public:
    // Word frames of "warningTxt".
    static constexpr int TXT_READY = 0;
    static constexpr int TXT_START = 1;
    static constexpr int TXT_WIN = 2;
    static constexpr int TXT_LOSE = 3;
    static constexpr int TXT_LEVELUP = 4;
    static constexpr int TXT_TIER_UP = 5;

    static constexpr double BAR_WIDTH = 880;
    static constexpr double BAR_HEIGHT = 107;
    // Where the word waits before it slides in, and where it leaves to.
    static constexpr double WORD_IN_X = 700;
    static constexpr double WORD_OUT_X = -600;

    ACenterTxt();
    ~ACenterTxt() override;

    /// Shows the banner of that kind and starts its chain; a chain still running is dropped.
    /// Nothing after `destroy`.
    void init(int kind);
    /// Stops the chain, hides the banner and frees the brightness filter.
    void destroy();

    const platform::ImagePtr& bar() const { return mBar; }
    const platform::MovieClipPtr& word() const { return mWord; }
    const std::shared_ptr<platform::BrightnessFilter>& flash() const { return mFlash; }
    /// The bar's height as a share of its full 107 px.
    double barOpen() const;

  private:
    void cancel();
    void playReady();
    void playGrow();
    void playSlide();
    void close(double hideAfter);
    void setBarOpen(double share);
    void openBar();
    double barScale(double share) const;

    platform::ImagePtr mBar;
    platform::MovieClipPtr mWord;
    std::shared_ptr<platform::BrightnessFilter> mFlash;
};

using ACenterTxtPtr = std::shared_ptr<ACenterTxt>;
