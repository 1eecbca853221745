/*
 * Counts hits and drives the fade from one value, mAn, which every hit refills and each
 * enterHandler call lowers. While it is above 0 the run goes on; when it runs out, the count
 * returns to 0 and the counter hides.
 */
#include "objects/arena/ComboObj.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "platform/animation/Ease.hpp"
#include "platform/animation/Tween.hpp"

ComboObj::ComboObj() {
    mTxt = std::make_shared<platform::Image>(Assets::getFrame(Assets::getArena(), "comboTxt0000"));
    mTxt->setPosition(TXT_X, TXT_Y);
    mTxt->setTouchable(false);
    addChild(mTxt);
    mNumObj = std::make_shared<NumObj>(NUM_DIGITS, NumObj::BRBB, false, NumObj::RIGNT);
    mNumObj->setPivotX(NUM_PIVOT_X);
    mNumObj->setPivotY(NUM_PIVOT_Y);
    mNumObj->setX(NUM_X);
    mNumObj->setTouchable(false);
    addChild(mNumObj);
    setTouchable(false);
    setVisible(false);
    setAlpha(0);
}

// The pop of the last hit may still run when the screen frees the counter.
ComboObj::~ComboObj() {
    platform::Tween::killTweensOf(mNumObj);
}

void ComboObj::incCombo() {
    ++mCombo;
    mNumObj->setNum(mCombo);
    mAn = FADE_START;
    setAlpha(1);
    // A pop still running would go on writing the scale against the new one.
    platform::Tween::killTweensOf(mNumObj);
    mNumObj->setScale(POP_SCALE);
    platform::Tween::to(mNumObj, POP_TIME, {{"scale", 1.0}}, {.ease = platform::Ease::backIn});
    if (mCombo >= SHOW_FROM) setVisible(true);
}

void ComboObj::enterHandler() {
    if (mAn <= 0) return;
    mAn -= mSpeedMul * FADE_STEP;
    // At speed 1, alpha stays 1 for about 60 steps (10 - 60 x 0.15 = 1), then falls to 0 by step
    // 67.
    setAlpha(std::clamp(mAn, 0.0, 1.0));
    if (mAn <= 0) {
        mCombo = 0;
        setVisible(false);
    }
}
