#pragma once

#include <memory>

#include "gameManager/CurrencyDisplay.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/display/Sprite.hpp"

namespace platform {
class Button;
class Event;
class Image;
class MovieClip;
class TextField;
}  // namespace platform

class Game;
class InGame;
class NumObj;

/// The top resource bar of the base screen: built once by the root with the base screen,
/// hidden. The back button has two modes: 0 leaves the base for the main dinobot selection,
/// 1 brings the base back to its main view. Gold and crystals open the shop's gold tab,
/// settings and the player panel their popups. `show` brings the bar in (sliding from above
/// over 0.3 s when animated, its buttons armed once the slide is over) and `hide` takes it away
/// and disarms them; the account state pushes its balances to it, which it counts while shown.
class TopInter : public platform::Sprite, public CurrencyDisplay {
  public:
    static constexpr double SLIDE_TIME = 0.3;
    static constexpr double HIDDEN_Y = -100;
    static constexpr double COUNT_TIME = 0.3;

    TopInter(Game& game, InGame& base);
    ~TopInter() override;

    /// Reads the balances, nickname and tier, arms the buttons and shows the bar at y 0.
    void init();
    /// A mode above -1 replaces the back button's mode.
    void show(bool animate, int mode = -1);
    void hide(bool animate);
    /// Disarms the five buttons.
    void destroyEvent();
    int mode() const { return mMainType; }
    bool armed() const { return mArmed; }

    /// Counted to the value over 0.3 s when animated; nothing while the bar is hidden.
    void setGold(int value, bool animate) override;
    void setJewel(int value, bool animate) override;
    void setEnergy(int value, bool animate) override;

    // The drawn parts, for the screen's tests.
    platform::Button& mainRealBtn() const { return *mMainRealBtn; }
    platform::Button& charRealBtn() const { return *mCharRealBtn; }
    platform::Button& goldBtn() const { return *mGoldBtn; }
    platform::Button& cashBtn() const { return *mCashBtn; }
    platform::Button& setupBtn() const { return *mSetupBtn; }
    platform::Button& selectBtn() const { return *mSelectBtn; }
    platform::Button& mainBtn() const { return *mMainBtn; }
    NumObj& goldNumObj() const { return *mGoldNum; }
    NumObj& cashNumObj() const { return *mCashNum; }
    NumObj& energyNumObj() const { return *mEnergyNum; }
    NumObj& tierNum() const { return *mTierNum; }
    platform::MovieClip& tierMark() const { return *mTierMark; }
    platform::TextField& userNickTxt() const { return *mUserNickTxt; }

  private:
    void draw();
    void fill();
    void showMode();
    void count(NumObj& counter, int value, bool animate);
    void onTap(platform::Event& event);

    Game& mGame;
    InGame& mInGame;
    int mMainType = 0;
    bool mArmed = false;
    platform::TweenPtr mPendingInit;
    std::shared_ptr<platform::Button> mSelectBtn;
    std::shared_ptr<platform::Button> mMainBtn;
    std::shared_ptr<platform::Button> mMainRealBtn;
    std::shared_ptr<platform::Button> mGoldBtn;
    std::shared_ptr<platform::Button> mCashBtn;
    std::shared_ptr<platform::Button> mSetupBtn;
    std::shared_ptr<platform::Button> mUserInfoBtn;
    std::shared_ptr<platform::Button> mCharRealBtn;
    std::shared_ptr<NumObj> mGoldNum;
    std::shared_ptr<NumObj> mCashNum;
    std::shared_ptr<NumObj> mEnergyNum;
    std::shared_ptr<NumObj> mTierNum;
    std::shared_ptr<platform::MovieClip> mTierMark;
    std::shared_ptr<platform::TextField> mUserNickTxt;
};
