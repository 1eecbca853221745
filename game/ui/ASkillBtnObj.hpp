#pragma once

#include <memory>

#include "objects/NumObj.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/events/Event.hpp"

class ArenaBotInter;

/// One skill button of the bottom bar, covered by its cool-down mask. The switch button only
/// darkens while it cools down (the battle refuses the switch meanwhile); the others are
/// replaced by their pressed look with a mask that shrinks upward, so a cooling skill cannot
/// be pressed. The bomb button also shows the bombs left.
class ASkillBtnObj : public platform::Sprite {
  public:
    static constexpr double MASK_X = 7;
    static constexpr double MASK_Y = 5;
    static constexpr double X_MARK_X = 41;
    static constexpr double X_MARK_Y = 49;
    static constexpr double NUM_X = 52;
    static constexpr double NUM_Y = 47;

    ASkillBtnObj(int slot, ArenaBotInter& bar);
    ~ASkillBtnObj() override;

    /// Arms the button (once), shows the bombs left on the bomb button and the ready look.
    void init();
    /// Remaining over full cool-down: 0 ready, exactly 1 just used, between that only the
    /// mask's height follows.
    void setMask(double scale);
    /// The bombs left; other buttons have no number.
    void setNum(int count);

    int slot() const { return mSlot; }
    const platform::ButtonPtr& btn() const { return mBtn; }
    /// The pressed look shown while cooling; none on the switch button.
    const platform::ImagePtr& bg() const { return mBg; }
    const platform::ImagePtr& mk() const { return mMk; }
    /// None but on the bomb button.
    const NumObjPtr& xNumObj() const { return mXNumObj; }

  private:
    void onTrigger(platform::Event& event);

    int mSlot;
    ArenaBotInter& mBar;
    platform::ButtonPtr mBtn;
    platform::ImagePtr mBg;
    platform::ImagePtr mMk;
    NumObjPtr mXNumObj;
    bool mArmed = false;
};

using ASkillBtnObjPtr = std::shared_ptr<ASkillBtnObj>;
