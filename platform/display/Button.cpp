/*
 * Builds a button out of ordinary display objects and drives it from touch events. The picture,
 * the overlay and the label sit in one inner sprite, so a press can shrink them together without
 * touching the button's own position or scale. onTouch decides when a press starts, is given up or
 * counts, and setDown is the one place that changes the look between up and down.
 */
#include "platform/display/Button.hpp"

#include <algorithm>

#include "platform/display/Stage.hpp"
#include "platform/events/TouchEvent.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

namespace {
// A press that wanders this far outside the button is given up, as on the phones.
constexpr double kMaxDragDistance = 50;
}  // namespace

Button::Button(TexturePtr upState, const std::string& text, TexturePtr downState)
    : mUpState(std::move(upState)), mDownState(std::move(downState)) {
    mContents = std::make_shared<Sprite>();
    mBackground = std::make_shared<Image>(mUpState);
    mOverlay = std::make_shared<Sprite>();
    mContents->addChild(mBackground);
    mContents->addChild(mOverlay);
    addChild(mContents);
    if (!text.empty()) setText(text);
    addEventListener(TouchEvent::TOUCH, this, &Button::onTouch);
}

Button::~Button() = default;

// Disabling in mid-press releases the button without triggering; enabling it again before the
// finger lifts does not revive the press.
void Button::setEnabled(bool on) {
    mEnabled = on;
    if (!on) setDown(false);
}

void Button::setUpState(TexturePtr texture) {
    mUpState = std::move(texture);
    // While the down picture is showing, the new up picture waits for setDown to bring it in on
    // release.
    if (!mIsDown || !mDownState) {
        mBackground->setTexture(mUpState);
        mBackground->readjustSize();
    }
}

void Button::setDownState(TexturePtr texture) {
    mDownState = std::move(texture);
}

const std::string& Button::text() const {
    // A static empty string lets this return a reference without creating a label.
    static const std::string empty;
    return mTextField ? mTextField->text() : empty;
}

TextField& Button::textField() {
    if (!mTextField) {
        // The label starts at the size of the up picture, or 0 by 0 without one.
        double w = mUpState ? mUpState->width() : 0, h = mUpState ? mUpState->height() : 0;
        mTextField = std::make_shared<TextField>(w, h, "");
        mTextField->setTouchable(false);
        mContents->addChild(mTextField);
    }
    return *mTextField;
}

void Button::setText(const std::string& text) {
    textField().setText(text);
}

void Button::setDown(bool down) {
    if (mIsDown == down) return;
    mIsDown = down;
    if (down && mDownState) {
        mBackground->setTexture(mDownState);
    } else if (down) {
        double w = mUpState ? mUpState->width() : 0, h = mUpState ? mUpState->height() : 0;
        mContents->setScale(mScaleWhenDown);
        // Half of the lost size goes on each side: 100 wide at scale 0.9 moves by 5 and spans 5 to
        // 95, so the centre stays at 50.
        mContents->setPosition((1 - mScaleWhenDown) / 2 * w, (1 - mScaleWhenDown) / 2 * h);
    } else {
        // Picture, scale and position are all restored, whichever kind of press it was, since the
        // down picture may have been set in between.
        mBackground->setTexture(mUpState);
        mContents->setScale(1);
        mContents->setPosition(0, 0);
    }
}

void Button::onTouch(Event& event) {
    auto& touchEvent = static_cast<TouchEvent&>(event);
    if (!mEnabled) return;
    const Touch* touch = touchEvent.getTouch(this);
    if (!touch) return;
    if (touch->phase == TouchPhase::BEGAN && !mIsDown) {
        setDown(true);
    } else if (touch->phase == TouchPhase::MOVED && mIsDown) {
        // Bounds are taken in stage space to match the touch, and include the shrink: a picture
        // 100 wide at x 200 spans 205 to 295 at scale 0.9, so the press holds from 155 to 345.
        // Once given up, it needs a new touch to begin.
        Rectangle b = getBounds(stage());
        if (touch->globalX < b.x - kMaxDragDistance || touch->globalY < b.y - kMaxDragDistance ||
            touch->globalX > b.right() + kMaxDragDistance || touch->globalY > b.bottom() + kMaxDragDistance)
            setDown(false);
    } else if (touch->phase == TouchPhase::ENDED && mIsDown) {
        // Released before the event goes out, so handlers find the button up again.
        setDown(false);
        if (touch->cancelled) return;  // the app lost focus mid-press: the player did not let go
        auto guard = self();           // a handler may remove and drop the button
        dispatchEventWith(Event::TRIGGERED, true);
    }
}

void Button::render(Painter& painter, double parentAlpha) {
    // This factor comes on top of the button's own alpha, which renderChildren applies: 0.5 with
    // an own alpha of 0.8 draws at 0.4.
    double a = mEnabled ? parentAlpha : parentAlpha * mAlphaWhenDisabled;
    renderChildren(painter, a);
}

}  // namespace platform
