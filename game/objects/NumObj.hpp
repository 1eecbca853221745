#pragma once

#include <string_view>
#include <vector>

#include "platform/animation/TweenAccessor.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"

/// A whole number drawn with picture digits from an atlas: one clip per place (clip k shows
/// the digit of 10^k), in one of 23 styles, with leading zeros shown or hidden and the digits
/// kept left, centred or right. `num` is tweenable under the name "num", so counters roll.
/// A value below 0 shows 0 and a value with more digits than places shows the largest number
/// the places hold (999 on three places), so a display never shows a misleading number.
class NumObj : public platform::Sprite {
  public:
    // Styles with digit art.
    static constexpr int GYM = 0;
    static constexpr int GBM = 1;
    static constexpr int GPM = 2;
    static constexpr int GRM = 3;
    static constexpr int GWS = 4;
    static constexpr int GWM = 5;
    static constexpr int SBM = 6;
    static constexpr int STM = 7;
    static constexpr int SGM = 8;
    static constexpr int GBB = 9;
    static constexpr int GBBB = 10;
    static constexpr int BBSS = 11;
    static constexpr int GBS = 25;
    static constexpr int BRBB = 27;
    static constexpr int CBS = 30;
    static constexpr int CWM = 31;
    static constexpr int CWB = 32;
    static constexpr int CYS = 33;
    static constexpr int RWB = 34;
    static constexpr int RYB = 35;
    static constexpr int AYM = 40;
    static constexpr int ARM = 41;
    static constexpr int ARB = 42;
    // Names without digit art; a display of one of them draws placeholders.
    static constexpr int BBS = 12;
    static constexpr int BBM = 13;
    static constexpr int BBB = 14;
    static constexpr int BWS = 15;
    static constexpr int BGM = 16;
    static constexpr int BYM = 17;
    static constexpr int BPM = 18;
    static constexpr int BSM = 19;
    static constexpr int BRM = 20;
    static constexpr int BRB = 21;
    static constexpr int GYBB = 22;
    static constexpr int BSB = 23;
    static constexpr int BYB = 24;
    static constexpr int BYSS = 26;

    static constexpr int LEFT = 0;
    static constexpr int CENTER = 1;
    static constexpr int RIGNT = 2;

    /// Builds `digits` places (0 to 18) laid out right-aligned, highest place at x 0, showing 0.
    explicit NumObj(int digits, int style = GYM, bool showZeros = true, int align = RIGNT);
    ~NumObj() override;

    long long num() const { return mValue; }
    /// Stores the value cut toward zero and redraws; after `dispose` it only stores.
    void setNum(double value);
    /// Back to 0.
    void init();
    /// Frees the digit clips and the sprite.
    void dispose() override;

    int digits() const { return mDigits; }
    int style() const { return mStyle; }
    bool showZeros() const { return mShowZeros; }
    int align() const { return mAlign; }
    /// Distance between neighbouring places: the digit width minus the style's overlap.
    double step() const { return mStep; }
    /// Clip k shows the place of 10^k; empty after `dispose`.
    const std::vector<platform::MovieClipPtr>& clips() const { return mClips; }
    /// The number drawn now: the value held inside 0 and the largest the places fit.
    long long shownValue() const;
    static bool isSupportedStyle(int style);

  private:
    void draw();

    std::vector<platform::MovieClipPtr> mClips;
    int mDigits;
    int mStyle;
    bool mShowZeros;
    int mAlign;
    double mStep = 0;
    long long mValue = 0;
    bool mDisposed = false;
};

using NumObjPtr = std::shared_ptr<NumObj>;

/// Tweens reach the value as "num": Tween::to(numObj, 1.0, {{"num", 1000}}).
bool resolveTweenProperty(NumObj* object, std::string_view name, platform::TweenAccessor& out);
