#pragma once

#include <memory>

#include "objects/NumObj.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

/// One side's combo counter: the hits that side lands in a row. It shows from the second hit,
/// stays opaque for about a second after the last one and then fades; once hidden the count
/// starts again. The battle's slow motion slows the fade.
class ComboObj : public platform::Sprite {
  public:
    // Fade value of a fresh hit and its loss per frame at speed 1: opaque while above 1.
    static constexpr double FADE_START = 10;
    static constexpr double FADE_STEP = 0.15;
    static constexpr int SHOW_FROM = 2;
    // The count pops from 1.2 back to full size on every hit.
    static constexpr double POP_SCALE = 1.2;
    static constexpr double POP_TIME = 0.1;
    static constexpr double TXT_X = -20;
    static constexpr double TXT_Y = -80;
    static constexpr double NUM_X = -58;
    static constexpr double NUM_PIVOT_X = 140;
    static constexpr double NUM_PIVOT_Y = 58;
    static constexpr int NUM_DIGITS = 3;

    ComboObj();
    ~ComboObj() override;

    void incCombo();
    /// The count back to 0; what is shown stays until the fade ends.
    void resetCombo() { mCombo = 0; }
    /// One battle frame of the fade (ordinary frames only).
    void enterHandler();
    void setSpeedMul(double speed) { mSpeedMul = speed; }
    int combo() const { return mCombo; }
    double an() const { return mAn; }
    double speedMul() const { return mSpeedMul; }
    const NumObjPtr& numObj() const { return mNumObj; }
    const platform::ImagePtr& txt() const { return mTxt; }

  private:
    platform::ImagePtr mTxt;
    NumObjPtr mNumObj;
    int mCombo = 0;
    double mAn = 0;
    double mSpeedMul = 1;
};

using ComboObjPtr = std::shared_ptr<ComboObj>;
