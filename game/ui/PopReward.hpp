#pragma once

#include <memory>
#include <string>

#include "objects/CommonBtn.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/text/TextField.hpp"

class Game;
namespace platform {
class Event;
}

/// The reward popup: a chest's or a video's reward with its icon (0 gold, 1 energy,
/// 2 crystals, 3 armour coupon), the title and one line of markup naming the amount. A chest
/// opened with a video offer, while a rewarded video is ready, offers "One More!" (the same
/// chest again for a video, through the message box and the ad manager) beside Cancel;
/// otherwise OK stands alone. The root builds it once, hidden; it draws itself when it first
/// reaches the stage, and the message box opens it (`showPopReward`). Its origin is the stage
/// centre.
class PopReward : public platform::Sprite {
  public:
    static constexpr double BACK_W = 1600;
    static constexpr double BACK_H = 960;
    static constexpr double BACK_ALPHA = 0.7;
    static constexpr double OPEN_T = 0.2;
    static constexpr double BUTTON_X = 80;
    static constexpr double BUTTON_Y = 104;

    explicit PopReward(Game& game);
    ~PopReward() override;

    /// Opens the popup, or opens it again with new content; the video offer is judged now.
    /// The text is the caller's markup: whatever comes from elsewhere is escaped by the caller.
    void init(int icon, const std::string& text, bool videoOffer, const std::string& boxType);
    /// Closes without a sound: the buttons are disarmed and the popup hidden.
    void destroy();
    /// The chest type of the last `init`: "A", "B" or ""; kept after closing for the video's
    /// second opening.
    const std::string& getRewardBoxType() const { return _box_type; }

    /// What the last `init` was given.
    int icon() const { return mIcon; }
    const std::string& text() const { return mText; }
    bool videoOffer() const { return mVideoOffer; }
    bool armed() const { return mArmed; }
    bool isDrawn() const { return mDrawn; }
    CommonBtn& videoBtn() { return *mVideoBtn; }
    CommonBtn& okBtn() { return *mOkBtn; }
    CommonBtn& cancelBtn() { return *mCancelBtn; }
    platform::MovieClip& rewardIcon() { return *mRewardIcon; }
    platform::TextField& titleTxt() { return *mTitleTxt; }
    platform::TextField& msgTxt() { return *mMsgTxt; }
    platform::Quad& backBox() { return *mBackBox; }

  private:
    void onAddedToStage(platform::Event& event);
    void draw();
    void onClose(platform::Event& event);
    void onVideo(platform::Event& event);

    [[maybe_unused]] Game& mGame;
    platform::QuadPtr mBackBox;
    platform::ImagePtr mBg;
    platform::MovieClipPtr mRewardIcon;
    CommonBtnPtr mVideoBtn;
    CommonBtnPtr mOkBtn;
    CommonBtnPtr mCancelBtn;
    platform::TextFieldPtr mTitleTxt;
    platform::TextFieldPtr mMsgTxt;
    std::string _box_type;
    int mIcon = 0;
    std::string mText;
    bool mVideoOffer = false;
    bool mArmed = false;
    bool mDrawn = false;
};
