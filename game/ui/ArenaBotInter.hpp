#pragma once

#include <array>
#include <memory>

#include "gameManager/PowerGaugeDisplay.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"
#include "ui/ASkillBtnObj.hpp"
#include "ui/DuziPower.hpp"

class InArena;

/// The bottom bar of the battle screen, the player's controls: the shop buffs taken into this
/// battle, the skill buttons (switch in arena battles only, dash, super, bomb with the bombs
/// left) each under its cool-down mask, and the player's dinopower gauge whose power mark
/// fires the shot. Touches go to the battle screen's actions; the masks follow the battle
/// state every battle frame.
class ArenaBotInter : public platform::Sprite, public PowerGaugeDisplay {
  public:
    static constexpr double STRIP_WIDTH = 880;
    static constexpr double STRIP_HEIGHT = 117;
    static constexpr double STRIP_Y = 363;
    static constexpr double BUFF_X = 334;
    static constexpr double BUFF_STEP = 60;
    static constexpr double BUFF_Y = 412;
    static constexpr double CHANGE_X = 715;
    static constexpr double CHANGE_Y = 320;
    static constexpr double DASH_X = 570;
    static constexpr double SUPER_X = 645;
    static constexpr double WEAPON_X = 720;
    static constexpr double SKILL_Y = 400;
    static constexpr double POWER_X = 23;
    static constexpr double POWER_Y = 410;
    static constexpr int BUFF_NUM = 3;

    /// Touches reach the battle screen's actions; without one they are refused.
    explicit ArenaBotInter(InArena* screen = nullptr);
    ~ArenaBotInter() override;

    /// One battle: the switch only in arena battles, every button ready, the buff icons of
    /// this battle, the power mark armed and the gauge empty and off.
    void init();
    /// Disarms the power mark.
    void destroy();
    /// A skill button was pressed: its action, and on success its mask (and the bombs left).
    void clickSkillBtn(int slot);
    /// The masks from the cool-downs; the lit power mark turns.
    void enterHandler();

    void setPowerOn(bool on, bool tween = true) override;
    void setPowerBar(double ratio, bool tween = true) override;
    bool powerOn() const { return mPower->powerOn(); }
    double powerBar() const { return mPower->powerRatio(); }

    /// The button of a skill slot (SKILL_DASH to SKILL_CHANGE).
    const ASkillBtnObjPtr& skillBtn(int slot) const { return mSkillBtns[static_cast<std::size_t>(slot)]; }
    const platform::MovieClipPtr& buffIcon(int buff) const {
        return mBuffIcons[static_cast<std::size_t>(buff)];
    }
    const DuziPowerPtr& power() const { return mPower; }

  private:
    void onPower(platform::Event& event);
    bool act(int slot);

    InArena* mScreen;
    std::array<platform::MovieClipPtr, BUFF_NUM> mBuffIcons;
    std::array<ASkillBtnObjPtr, 4> mSkillBtns;
    DuziPowerPtr mPower;
    bool mArmed = false;
};
