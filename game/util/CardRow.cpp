/*
 * Turns touches into dragging, gliding and taps for a row of cards. The touch handler moves the
 * row and notes the press, while the frame step measures the drag's speed and later spends it as a
 * glide within the bounds. The bounds come from the row's width, so resetBounds belongs after the
 * cards are added.
 */
#include "util/CardRow.hpp"

#include <algorithm>
#include <cmath>

#include "platform/events/TouchEvent.hpp"

using platform::Event;
using platform::TouchEvent;
using platform::TouchPhase;

CardRow::CardRow() = default;

CardRow::~CardRow() {
    armTouch(false);
    armFrames(false);
}

void CardRow::addCard(const platform::DisplayObjectPtr& card) {
    if (!card) return;
    // The place is taken before the card is stored, so the third card lands at x 442.
    card->setX(CARD_GAP * static_cast<double>(mCards.size()));
    mCards.push_back(card);
    addChild(card);
}

void CardRow::clearCards() {
    armTouch(false);
    armFrames(false);
    // Only the list is emptied: the cards are not removed as children here. The next card added
    // starts at x 0 again.
    mCards.clear();
}

void CardRow::resetBounds() {
    mMax = 0;
    // A row 1100 wide may move left to -340, which brings its right end to the 760 edge. A row
    // narrower than 760 gets 0 for both bounds and so has no room to glide.
    mMin = std::min(0.0, DRAG_WIDTH - width());
    mSpeed = 0;
}

void CardRow::armTouch(bool on) {
    if (on == mTouchArmed) return;
    mTouchArmed = on;
    if (on) {
        addEventListener(TouchEvent::TOUCH, this, &CardRow::onTouch);
    } else {
        removeEventListener(TouchEvent::TOUCH, this, &CardRow::onTouch);
        // The release of a touch that was down now never comes: a drag left on would hold the
        // row still at its next opening.
        mDragging = false;
    }
}

void CardRow::armFrames(bool on) {
    if (on == mFramesArmed) return;
    mFramesArmed = on;
    if (on)
        addEventListener(Event::ENTER_FRAME, this, &CardRow::onFrame);
    else
        removeEventListener(Event::ENTER_FRAME, this, &CardRow::onFrame);
}

void CardRow::onFrame(Event&) {
    step();
}

void CardRow::step() {
    if (mDragging) {
        // The speed is the distance moved since the last frame: from x 10 to -15 gives -25. The
        // value left at release starts the glide.
        mSpeed = x() - mLastX;
        mLastX = x();
        return;
    }
    if (x() < mMin || x() > mMax) {
        const double bound = x() < mMin ? mMin : mMax;
        // Outside the bounds the spring replaces the glide. At x 50 with a maximum of 0, the gap
        // is -50 and the row moves to 40; a gap under 1 snaps to the bound.
        const double gap = bound - x();
        setX(std::abs(gap) < 1 ? bound : x() + gap * SPRING);
    } else {
        const double next = x() + mSpeed;
        const double held = std::clamp(next, mMin, mMax);
        // Reaching a bound ends the glide, so no leftover speed keeps pushing against it.
        if (held != next) mSpeed = 0;
        setX(held);
    }
    if (mSpeed != 0) {
        // The speed decays outside the bounds too: 20 becomes 19, then 18.05, and anything under 1
        // stops.
        mSpeed *= FRICTION;
        if (std::abs(mSpeed) < 1) mSpeed = 0;
    }
}

void CardRow::onTouch(Event& event) {
    auto& touchEvent = static_cast<TouchEvent&>(event);
    const platform::Touch* touch = touchEvent.getTouch(this);
    if (!touch) return;
    // Points in the parent's space: the row itself moves under them.
    const platform::DisplayObject* space =
        parent() ? static_cast<const platform::DisplayObject*>(parent()) : this;
    if (touch->phase == TouchPhase::BEGAN) {
        mSpeed = 0;
        mDragging = true;
        mLastX = x();
        const platform::Point at = touch->getLocation(space);
        mPressX = at.x;
        mPressY = at.y;
    } else if (touch->phase == TouchPhase::MOVED && mDragging) {
        setX(x() + touch->getMovement(space).x);
    } else if (touch->phase == TouchPhase::ENDED) {
        // A release with no drag under way, for instance after the touches were disarmed and armed
        // again, must not count as a tap.
        if (!mDragging) return;
        mDragging = false;
        const platform::Point at = touch->getLocation(space);
        release(at.x, at.y);
    }
}

void CardRow::release(double px, double py) {
    // The distance is a straight line: 3 across and 3 down is about 4.2 and a tap, while 3 and 4
    // is exactly 5 and not. The card bounds below use the same parent space as the points.
    if (!(std::hypot(px - mPressX, py - mPressY) < TAP_DISTANCE) || !mOnTap) return;
    const platform::DisplayObject* space =
        parent() ? static_cast<const platform::DisplayObject*>(parent()) : this;
    for (std::size_t i = 0; i < mCards.size(); ++i) {
        if (!mCards[i]->getBounds(space).contains(px, py)) continue;
        // The callback may free the row: copy what it needs first.
        const TapCallback onTap = mOnTap;
        onTap(static_cast<int>(i));
        return;
    }
}
