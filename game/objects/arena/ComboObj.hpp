#pragma once

#include "platform/display/Sprite.hpp"

/// One side's combo counter: the hits that side lands in a row. It shows from the second hit,
/// stays opaque for about a second after the last one and then fades; once hidden the count
/// starts again. The battle's slow motion slows the fade.
class ComboObj : public platform::Sprite {
  public:
    // Fade value of a fresh hit and its loss per frame at speed 1: opaque while above 1.
    static constexpr double FADE_START = 10;
    static constexpr double FADE_STEP = 0.15;

    ComboObj();

    void incCombo();
    /// The count back to 0; what is shown stays until the fade ends.
    void resetCombo() { mCombo = 0; }
    /// One battle frame of the fade (ordinary frames only).
    void enterHandler();
    void setSpeedMul(double speed) { mSpeedMul = speed; }
    int combo() const { return mCombo; }
    double an() const { return mAn; }

  private:
    int mCombo = 0;
    double mAn = 0;
    double mSpeedMul = 1;
};
