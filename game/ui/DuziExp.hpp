#pragma once

#include <memory>
#include <string_view>

#include "objects/NumObj.hpp"
#include "platform/animation/TweenAccessor.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

/// One dinobot's experience bar on the result panel: its portrait, its level badge and a bar
/// that climbs from the experience before the battle to the experience after it, level by
/// level, with a level-up picture and sound at each level crossed. The climb runs on its own
/// delayed calls; a new `init` or `stop` ends the one running, so a bar never climbs twice.
class DuziExp : public platform::Sprite {
  public:
    // The fill shows through a window 10 px into its picture, 70 px wide at a full bar.
    static constexpr double BAR_SX = 10;
    static constexpr double BAR_W = 70;
    static constexpr double BAR_T = 0.3;
    // A level's fill ends before the next level begins.
    static constexpr double STEP_T = 0.32;
    static constexpr double START_T = 0.1;
    static constexpr double LEVELUP_RISE = 30;
    static constexpr double LEVELUP_T = 0.3;

    explicit DuziExp(int slot);
    ~DuziExp() override;

    /// Shows the portrait frame and the level, sets the bar to the start experience at once and
    /// climbs towards the end experience from 0.1 s on. A climb still running is dropped.
    void init(int frame, int level, int startExp, int endExp);
    /// Ends the climb where it stands.
    void stop();

    int slot() const { return mSlot; }
    int tLv() const { return mTLv; }
    int sExp() const { return mSExp; }
    int eExp() const { return mEExp; }
    int tExp() const { return mTExp; }
    /// The fill's window as a share of a full bar.
    double barRatio() const;
    double barWidth() const { return mBarWidth; }
    void setBarWidth(double width);

    platform::MovieClip& portrait() { return *mPortrait; }
    NumObj& levelNum() { return *mLevelNum; }
    platform::Image& levelUpImg() { return *mLevelUpImg; }

  private:
    void setBar(double ratio, bool animate = false);
    void incUpgExpAni(bool levelUp = false);
    int getExpForLvup() const;
    /// Where the experience reached stands within the level shown, kept inside 0..1: a server
    /// total below the start, or a total past the table's end, never draws outside the bar.
    double fillRatio() const;
    void showLevelUp();

    int mSlot;
    platform::MovieClipPtr mPortrait;
    platform::ImagePtr mBarBg;
    platform::SpritePtr mFillSp;
    platform::ImagePtr mFill;
    platform::ImagePtr mStar;
    NumObjPtr mLevelNum;
    platform::ImagePtr mLevelUpImg;
    double mLevelUpY = 0;
    double mBarWidth = 0;
    int mTLv = 1;
    int mSExp = 0;
    int mEExp = 0;
    int mTExp = 0;
};

using DuziExpPtr = std::shared_ptr<DuziExp>;

/// Tweens reach the fill's window as "barWidth".
bool resolveTweenProperty(DuziExp* object, std::string_view name, platform::TweenAccessor& out);
