/*
 * Draws a chest over a slot picture, both placed around the sprite's own origin.
 */
#include "objects/RewardBox.hpp"

#include "Assets.hpp"

RewardBox::RewardBox() {
    const auto atlas = Assets::getPopupCommon();
    mSlot = std::make_shared<platform::Image>(Assets::getFrame(atlas, "boxSlot0000"));
    mSlot->setPosition(-mSlot->width() / 2, -mSlot->height() / 2);
    addChild(mSlot);
    mBox = std::make_shared<platform::MovieClip>(Assets::getFrames(atlas, "rewardBox", 3));
    mBox->pause();
    // The extra 10 lifts the chest above the slot's centre.
    mBox->setPosition(-mBox->width() / 2, -mBox->height() / 2 - 10);
    addChild(mBox);
}

void RewardBox::init() {
    mBox->setCurrentFrame(0);
}
