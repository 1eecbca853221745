#pragma once

#include <memory>

#include "objects/NumObj.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

/// One fighter's life bar in the top bar: a frame, a trailing bar that follows the front bar
/// over 0.5 s so a loss shows for a moment, a cover and the HP number that counts to the new
/// value. Both bars slide toward +x as HP drops, `bwidth` at no HP. Benched fighters' bars are
/// drawn inactive (dimmed). `destroy` stops whatever the bar still animates.
class LifeBar : public platform::Sprite {
  public:
    static constexpr double bwidth = 240;
    static constexpr double BAR_TIME = 0.5;
    static constexpr double NUM_TIME = 0.3;
    static constexpr int NUM_X = 126;
    static constexpr int NUM_FLIPPED_X = 150;
    static constexpr int NUM_Y = 11;
    // Frames of the "lifeBar" sequence: active frame, trailing and front bar, then inactive.
    static constexpr int FRAME_BG = 0;
    static constexpr int FRAME_BAR1 = 2;
    static constexpr int FRAME_BAR2 = 4;

    /// With `clip` the sliding bars never show outside the frame; with `digitsFlipped` the
    /// number is mirrored back so it reads normally on a mirrored bar.
    explicit LifeBar(bool clip = false, bool digitsFlipped = false);
    ~LifeBar() override;

    /// Ratio of HP left (held to 0..1) and the HP shown (0 at or below 0). With `tween` the
    /// trailing bar and the number animate; a new call takes over from where they stand.
    void setBar(double ratio, int hp, bool tween = true);
    bool active() const { return mActive; }
    void setActive(bool on);
    /// Stops the trailing bar and the number where they stand.
    void destroy();

    const platform::MovieClipPtr& bg() const { return mBg; }
    const platform::MovieClipPtr& bar1() const { return mBar1; }
    const platform::MovieClipPtr& bar2() const { return mBar2; }
    const platform::ImagePtr& cover() const { return mCover; }
    const NumObjPtr& staNumObj() const { return mStaNumObj; }

  private:
    platform::MovieClipPtr mBg;
    platform::MovieClipPtr mBar1;
    platform::MovieClipPtr mBar2;
    platform::ImagePtr mCover;
    NumObjPtr mStaNumObj;
    bool mActive = true;
};

using LifeBarPtr = std::shared_ptr<LifeBar>;
