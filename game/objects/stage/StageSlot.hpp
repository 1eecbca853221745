#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace platform {
class DropShadowFilter;
class Image;
class MovieClip;
class TextField;
}  // namespace platform

class InStage;
class StageStar;

/// One card of the stage map: the stage's picture, name and recommended level, a star per
/// difficulty over its socket, and the lock cover whose visibility is what makes the card
/// closed. Built empty; `init` sets the stage, `setClear` the stars and the cover from the
/// main dinobot's progress, including the unlock animation of the card a first clear opens.
class StageSlot : public platform::Sprite {
  public:
    static constexpr double WIDTH = 200;
    static constexpr double HEIGHT = 310;
    /// From the entry: the padlock plays, the screen's burst is placed over it, the card opens.
    static constexpr double UNLOCK_DELAY = 2.0;
    static constexpr double BURST_DELAY = 0.5;
    static constexpr double OPEN_DELAY = 1.3;
    static constexpr double LOCK_FPS = 30;

    /// An index of -1 makes the overlay's copy, which `init` gives a stage later.
    StageSlot(InStage& inStage, int index);
    ~StageSlot() override;

    /// Sets the stage of an index 0 to 5 (picture, name, recommended level, sockets, stars
    /// and cover hidden); -1 does nothing.
    void init(int index = -1);
    /// Stars and cover from the progress; true when this card unlocks during this visit.
    bool setClear();
    bool isUnlock() const;
    /// The letter of an index (-1: the card's own), "" outside 0 to 5.
    std::string getBgType(int index = -1) const;
    /// Drops the texts' shadow and stops the unlock steps.
    void destroy();
    void dispose() override;

    int idx() const { return mIdx; }
    const std::array<std::shared_ptr<StageStar>, 3>& stars() const { return mVStar; }
    const std::array<std::shared_ptr<platform::Image>, 3>& starSockets() const { return mVStarBg; }
    platform::MovieClip& stageImg() const { return *mStageImg; }
    platform::TextField& titleTxt() const { return *mTitleTxt; }
    platform::TextField& descTxt() const { return *mDescTxt; }
    platform::Sprite& lockSp() const { return *mLockSp; }
    platform::MovieClip& lockMark() const { return *mLockMark; }

    /// "Recommended lv: above 12" in a language ("ko", "ja", any other English).
    static std::string guideText(int level, const std::string& lang);

  private:
    void playLock();
    void callBurst();
    void openLock();

    InStage& mInStage;
    int mIdx = -1;
    std::shared_ptr<platform::Image> mBg;
    std::shared_ptr<platform::MovieClip> mStageImg;
    std::array<std::shared_ptr<platform::Image>, 3> mVStarBg;
    std::array<std::shared_ptr<StageStar>, 3> mVStar;
    std::shared_ptr<platform::TextField> mTitleTxt;
    std::shared_ptr<platform::TextField> mDescTxt;
    std::shared_ptr<platform::DropShadowFilter> mFi;
    std::shared_ptr<platform::Sprite> mLockSp;
    std::shared_ptr<platform::Image> mLockBg;
    std::shared_ptr<platform::MovieClip> mLockMark;
};
