/*
 * Builds every picture one floating number can need up front, keeps them hidden, and switches
 * between them by visibility. A kind string selects the pictures, the matching number gets the
 * amount, and the fade value restarts. Nothing here moves or fades by itself: the owner of the
 * entry lowers the fade value, which is turned into alpha on each change.
 */
#include "objects/arena/ADamageObj.hpp"

#include <algorithm>

#include "Assets.hpp"
#include "objects/arena/ADamageSpObj.hpp"

namespace {

NumObjPtr number(int style) {
    auto num = std::make_shared<NumObj>(ADamageObj::DIGITS, style, false, NumObj::CENTER);
    // The 7-digit box is centred 10 px left of the entry's origin.
    num->setPivotX(num->width() / 2);
    num->setPivotY(num->height() / 2);
    num->setX(ADamageObj::NUM_SHIFT_X);
    return num;
}

platform::ImagePtr caption(const std::string& frame, double y) {
    auto image = std::make_shared<platform::Image>(Assets::getFrame(Assets::getArena(), frame));
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    image->setY(y);
    return image;
}

}  // namespace

ADamageObj::ADamageObj() {
    mNNumObj = number(NumObj::AYM);
    mDNumObj = number(NumObj::ARM);
    mCNumObj = number(NumObj::ARB);
    mCTxt = caption("criticalTxt0000", CRI_TXT_Y);
    mMTxt = caption("missTxt0000", 0);
    for (const platform::DisplayObjectPtr& child :
         std::initializer_list<platform::DisplayObjectPtr>{mNNumObj, mDNumObj, mCNumObj, mCTxt, mMTxt}) {
        child->setVisible(false);
        child->setTouchable(false);
        addChild(child);
    }
    setTouchable(false);
}

void ADamageObj::show(bool enemyNum, bool myNum, bool criNum, bool criTxt, bool missTxt) {
    mNNumObj->setVisible(enemyNum);
    mDNumObj->setVisible(myNum);
    mCNumObj->setVisible(criNum);
    mCTxt->setVisible(criTxt);
    mMTxt->setVisible(missTxt);
}

// A miss ignores the amount. An unknown kind changes no picture but still restarts the fade, so an
// entry that never had a known kind stays blank.
void ADamageObj::init(std::string_view kind, int amount) {
    if (kind == ADamageSpObj::DAMAGE_ENEMY) {
        show(true, false, false, false, false);
        mNNumObj->setNum(amount);
    } else if (kind == ADamageSpObj::DAMAGE_MY) {
        show(false, true, false, false, false);
        mDNumObj->setNum(amount);
    } else if (kind == ADamageSpObj::DAMAGE_CRI) {
        show(false, false, true, true, false);
        mCNumObj->setNum(amount);
    } else if (kind == ADamageSpObj::DAMAGE_MISS) {
        show(false, false, false, false, true);
    }
    setAn(START_AN);
}

// Only the alpha is clamped, not the stored value: 1.4 is kept and drawn at 1, 0.4 is drawn at
// 0.4. The part above 1 is therefore the time before the fade shows.
void ADamageObj::setAn(double value) {
    mAn = value;
    setAlpha(std::clamp(value, 0.0, 1.0));
}
