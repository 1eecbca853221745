#pragma once

#include <memory>

#include "platform/display/Sprite.hpp"

namespace platform {
class Image;
class MovieClip;
}  // namespace platform

/// One difficulty star of a stage card, centred on its position: the star (its clip is never
/// advanced by the clock; an earned star shows its last frame) and the glow of the earn
/// animation. `init` shows it by the state the account state gives for its difficulty.
class StageStar : public platform::Sprite {
  public:
    /// The frame of an earned star.
    static constexpr int EARNED_FRAME = 9;
    /// From the entry: the star shows up, then its glow flares.
    static constexpr double SHOW_DELAY = 0.9;
    static constexpr double SETTLE_TIME = 0.2;
    static constexpr double SHOW_SCALE = 3;
    static constexpr double SHOW_ROTATION = -1;
    static constexpr double GLOW_FROM_SCALE = 1.8;
    static constexpr double GLOW_TO_SCALE = 0.8;

    StageStar();
    ~StageStar() override;

    /// `DataMgr::STAGE_LOCK`: hidden. `STAGE_UNLOCK`: shown earned. `STAGE_UNLOCK_ANI`: hidden,
    /// the earn animation starts `SHOW_DELAY` later.
    void init(int state);
    /// Stops whatever the earn animation still has pending.
    void cancel();
    void dispose() override;

    platform::MovieClip& star() const { return *mStar; }
    platform::Image& eff() const { return *mEff; }

  private:
    void showUp();
    void flare();

    std::shared_ptr<platform::MovieClip> mStar;
    std::shared_ptr<platform::Image> mEff;
};
