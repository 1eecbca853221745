/*
 * Shows a glow that pulses behind other things while it is visible. init picks the frame and
 * starts a frame listener, hide stops it, and mTurning records whether the listener is attached,
 * so both can be called repeatedly.
 */
#include "objects/DrawBgLight.hpp"

#include <algorithm>
#include <cmath>

#include "Assets.hpp"
#include "platform/display/MovieClip.hpp"

DrawBgLight::DrawBgLight() {
    setTouchable(false);
    mLight = std::make_shared<platform::MovieClip>(Assets::getFrames(Assets::getGame(), "lightB", 3), 1);
    mLight->setPivotX(mLight->width() / 2);
    mLight->setPivotY(mLight->height() / 2);
    mLight->setScale(SCALE);
    // Additive blending brightens what lies beneath and never darkens it.
    mLight->setBlendMode(platform::BlendMode::ADD);
    addChild(mLight);
    setVisible(false);
}

DrawBgLight::~DrawBgLight() {
    hide();
}

void DrawBgLight::init(int frame) {
    // A frame number out of range falls to the nearest end.
    mLight->setCurrentFrame(std::clamp(frame, 0, mLight->numFrames() - 1));
    mAng = 0;
    setVisible(true);
    // A second init only changes the frame and restarts the pulse; another listener would double
    // its speed.
    if (mTurning) return;
    mTurning = true;
    addEventListener(platform::Event::ENTER_FRAME, this, &DrawBgLight::onFrame);
}

void DrawBgLight::hide() {
    setVisible(false);
    if (!mTurning) return;
    mTurning = false;
    removeEventListener(platform::Event::ENTER_FRAME, this, &DrawBgLight::onFrame);
}

void DrawBgLight::onFrame(platform::Event&) {
    mAng += ANG_PLUS;
    // The sine keeps the scale within PULSE_SWING of PULSE_MID. With the angle at 0 it starts from
    // the middle, growing if both constants are positive.
    mLight->setScale(PULSE_MID + PULSE_SWING * std::sin(mAng));
}

double DrawBgLight::lightScale() const {
    return mLight->scaleX();
}

int DrawBgLight::frame() const {
    return mLight->currentFrame();
}
