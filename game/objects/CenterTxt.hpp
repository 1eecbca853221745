#pragma once

#include <memory>

#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/BrightnessFilter.hpp"

/// The banner across the middle of the screen: a band and a lettering that grows in with a
/// white flash, holds, shrinks away and hides 2.1 s after `init`. The root places it at the
/// stage centre; it takes no touches.
class CenterTxt : public platform::Sprite {
  public:
    /// Lettering frames of "centerTxt".
    static constexpr int TXT_VIP_LEVELUP = 0;
    static constexpr double BAND_WIDTH = 880;
    static constexpr double BAND_HEIGHT = 107;

    CenterTxt();

    /// Plays the banner with that lettering frame; a banner still playing starts over.
    void init(int frame);

    const platform::ImagePtr& band() const { return mBand; }
    const platform::MovieClipPtr& lettering() const { return mTxt; }
    const std::shared_ptr<platform::BrightnessFilter>& flash() const { return mFlash; }

  private:
    void cancel();

    platform::ImagePtr mBand;
    platform::MovieClipPtr mTxt;
    std::shared_ptr<platform::BrightnessFilter> mFlash;
};
