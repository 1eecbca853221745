#include "objects/arena/ComboObj.hpp"

#include <algorithm>

ComboObj::ComboObj() {
    setTouchable(false);
    setVisible(false);
}

void ComboObj::incCombo() {
    ++mCombo;
    mAn = FADE_START;
    setAlpha(1);
    if (mCombo >= 2) setVisible(true);
}

void ComboObj::enterHandler() {
    if (mAn <= 0) return;
    mAn -= mSpeedMul * FADE_STEP;
    setAlpha(std::clamp(mAn, 0.0, 1.0));
    if (mAn <= 0) {
        mCombo = 0;
        setVisible(false);
    }
}
