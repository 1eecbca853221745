#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Tween.hpp"
#include "screens/DuziSelectScreen.hpp"

namespace platform {
class Button;
}

/// The partner selection, entered from the base screen for an arena battle. The main dinobot
/// stands at half brightness behind the partner and cannot be chosen; a dinobot that served
/// as partner rests for `ArenaMgr::SUP_TIME` after its opponent search, with a countdown under
/// its icon refreshed every second, and OK on it offers to end the rest ("sup_t_duzi"). OK on
/// a free partner keeps the choice on the device and leaves for the battle; Back returns to
/// the base screen. The battle power closes the description.
class InSelectSub : public DuziSelectScreen {
  public:
    /// The rest display's period, in seconds.
    static constexpr double TIMER_PERIOD = 1.0;
    static constexpr double MAIN_SCALE = 0.7;

    explicit InSelectSub(Game& game);

    /// Places the main dinobot: its actor at half brightness behind the partner's place, its
    /// icon open, the marker on it.
    void setUserDuzi(int index);
    /// The rest display: each open partner's countdown under its icon, or none when it is free.
    void updateTime();
    /// "02:59:59" for 10799 seconds left.
    static std::string restText(long long secondsLeft);

    int userIdx() const { return mUserIdx; }
    bool timerRunning() const { return mTimer != nullptr; }
    const std::vector<std::shared_ptr<platform::TextField>>& leftTimers() const { return vLeftTimer; }
    platform::Image* userMark() const { return userImg.get(); }
    platform::Button* backButton() const { return backBtn.get(); }

  protected:
    std::string titleFrame() const override;
    platform::DisplayObjectContainer& actorLayer() override;
    void drawSlotExtras() override;
    void drawButtonExtras() override;
    void showExtras() override;
    std::string thirdLine(int index, const ArenaDuziData& record) const override;
    const char* openOkLabel(const ArenaDuziData& record) const override;
    void iconTouched(int index) override;
    void okPressed(const std::shared_ptr<ArenaDuziData>& record) override;
    bool staysVisible(int index) const override;
    void slotsRedrawn() override;
    void disposeExtras() override;

  private:
    void armTimer();
    void onBack(platform::Event& event);

    std::shared_ptr<platform::Sprite> duziSp;
    std::vector<std::shared_ptr<platform::TextField>> vLeftTimer;
    std::shared_ptr<platform::Image> userImg;
    std::shared_ptr<platform::Button> backBtn;
    platform::TweenPtr mTimer;
    int mUserIdx = 0;
};
