#pragma once

#include <memory>
#include <string_view>

#include "platform/animation/TweenAccessor.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

/// A side's dinopower gauge: a frame, the fill (shown from 60 px into its picture, so the
/// clip width of a full gauge is `barWidth`), a marker, the power mark and, from half a gauge
/// on, the lit mark that turns and a glow stepped frame by frame. The top bar shows the
/// enemy's at half size, not touchable; the bottom bar shows the player's with the power mark
/// as a button.
class DuziPower : public platform::Sprite {
  public:
    static constexpr double FILL_START_X = 60;
    static constexpr double FILL_TIME = 0.1;
    static constexpr double FADE_TIME = 0.3;
    static constexpr double TURN = 0.06;
    static constexpr int GLOW_LAST_FRAME = 120;

    /// With `markButton` the power mark is a button that does not shrink when pressed.
    explicit DuziPower(bool markButton = false);
    ~DuziPower() override;

    /// In use: empty, off and shown at once; else hidden.
    void init(bool inUse);
    /// The fill from 0 to 1 (held to that range), over 0.1 s with `tween`.
    void setPowerBar(double ratio, bool tween = true);
    /// On lights the mark (with its sound when it was not fully lit); off fades it over 0.3 s
    /// with `tween`, else at once.
    void setPowerOn(bool on, bool tween = true);
    /// While in use and lit (also while fading out): the lit mark turns, the glow steps.
    void enterHandler();

    bool actFlag() const { return mActFlag; }
    double barWidth() const { return mBarWidth; }
    /// The fill's clip width now.
    double fillWidth() const;
    void setFillWidth(double width);
    /// The ratio last asked for, and whether the mark was last switched on.
    double powerRatio() const { return mRatio; }
    bool powerOn() const { return mOn; }

    const platform::SpritePtr& powerSp() const { return mPowerSp; }
    const platform::ImagePtr& powerMark() const { return mPowerMark; }
    const platform::ButtonPtr& powerBtn() const { return mPowerBtn; }
    const platform::ImagePtr& powerOnMark() const { return mPowerOnMark; }
    const platform::MovieClipPtr& powerEff() const { return mPowerEff; }

  private:
    platform::SpritePtr mPowerSp;
    platform::ImagePtr mPowerMark;
    platform::ButtonPtr mPowerBtn;
    platform::ImagePtr mPowerOnMark;
    platform::MovieClipPtr mPowerEff;
    double mBarWidth = 0;
    double mRatio = 0;
    bool mOn = false;
    bool mActFlag = true;
};

using DuziPowerPtr = std::shared_ptr<DuziPower>;

/// The fill tweens as "fillWidth".
bool resolveTweenProperty(DuziPower* object, std::string_view name, platform::TweenAccessor& out);
