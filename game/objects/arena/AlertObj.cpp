/*
 * Builds the mark once and sets its pivot to the picture's middle; repeated init or destroy calls
 * return early, and init after destroy builds it anew.
 */
#include "objects/arena/AlertObj.hpp"

#include "Assets.hpp"

void AlertObj::init() {
    if (mPicture) return;
    mPicture = std::make_shared<platform::Image>(Assets::getFrame(Assets::getPopupCommon(), "alert0000"));
    mPicture->setPivotX(mPicture->width() / 2);
    mPicture->setPivotY(mPicture->height() / 2);
    addChild(mPicture);
}

void AlertObj::destroy() {
    if (!mPicture) return;
    mPicture->removeFromParent(true);
    mPicture.reset();
}
