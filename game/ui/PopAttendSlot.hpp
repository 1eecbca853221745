#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/filters/BrightnessFilter.hpp"
#include "platform/filters/GlowFilter.hpp"
#include "platform/text/TextField.hpp"
#include "platform/textures/RenderTexture.hpp"

/// One tile of the check-in popup: a day of the five-day row with its crystals. The tile's
/// background and texts are stamped into one picture on each `init`; a brightness filter
/// marks the day received (plain), today (a flash) or to come (darkened).
class PopAttendSlot : public platform::Sprite {
  public:
    static constexpr int STATE_RECEIVED = 0;
    static constexpr int STATE_TODAY = 1;
    static constexpr int STATE_TO_COME = 2;
    static constexpr int SLOT_COUNT = 5;
    static constexpr double WIDTH = 110;
    static constexpr double HEIGHT = 140;
    static constexpr double DARK = -0.3;
    static constexpr double FLASH_SECONDS = 1.1;

    /// The tile's place in the row, 0 to 4 (clamped), picks its background and extra line.
    explicit PopAttendSlot(int idx);
    ~PopAttendSlot() override;

    /// Draws the tile for one day.
    void init(int day, int crystals, int state);

    /// The day label and reward text of a tile's place in the player's language.
    static std::string dayText(int day);
    static std::string rewardText(int idx, int crystals);
    /// The extra line of a place (gold or energy of the row's days 2 to 4); "" elsewhere.
    static std::string extraLine(int idx);

    int idx() const { return mIdx; }
    int state() const { return mState; }
    const std::string& shownDay() const { return mShownDay; }
    const std::string& shownReward() const { return mShownReward; }
    platform::Image& img() { return *mImg; }
    const std::shared_ptr<platform::BrightnessFilter>& brf() const { return mBrf; }
    const platform::RenderTexturePtr& rTexture() const { return mRTexture; }

  private:
    int mIdx;
    int mState = STATE_TO_COME;
    std::string mShownDay;
    std::string mShownReward;

    std::shared_ptr<platform::MovieClip> mBg;
    platform::RenderTexturePtr mRTexture;
    std::shared_ptr<platform::Image> mImg;
    std::shared_ptr<platform::TextField> mTxt;
    std::shared_ptr<platform::GlowFilter> mBf;
    std::shared_ptr<platform::BrightnessFilter> mBrf;
};

using PopAttendSlotPtr = std::shared_ptr<PopAttendSlot>;
