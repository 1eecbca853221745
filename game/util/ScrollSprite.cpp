#include "game/util/ScrollSprite.hpp"

#include <cmath>

#include "game/util/IxaUtil.hpp"
#include "platform/events/TouchEvent.hpp"

using platform::DisplayObjectPtr;
using platform::Event;
using platform::Rectangle;
using platform::Sprite;
using platform::Touch;
using platform::TouchEvent;
using platform::TouchPhase;

namespace {
// A release closer than this to its press is a tap, not a drag.
constexpr double kTapDistance = 5;
// Past an end the content closes this share of the gap each frame.
constexpr double kSpringBack = 0.2;
constexpr double kSnapGap = 1;
// A row hitting an end bounces back at a fifth of its speed; a column stops dead.
constexpr double kRowBounce = -0.2;
constexpr double kFriction = 0.95;
constexpr double kMinSpeed = 1;
}  // namespace

ScrollSprite::ScrollSprite() : mContent(std::make_shared<Sprite>()) {
    addChild(mContent);
}

ScrollSprite::~ScrollSprite() {
    mContent->removeEventListener(TouchEvent::TOUCH, this, &ScrollSprite::onTouch);
}

void ScrollSprite::initData(std::vector<DisplayObjectPtr> items, const Rectangle& viewRect, int direction,
                            double spacing, bool clip, std::optional<Rectangle> visibleRect,
                            TapCallback onTap) {
    mOnTap = std::move(onTap);
    for (const DisplayObjectPtr& old : mItems)
        if (old && old->parent() == mContent.get()) mContent->removeChild(old);
    // A list built again without clipping must not keep the window of its earlier build.
    setClipRect(clip ? std::optional<Rectangle>(viewRect) : std::nullopt);
    mClip = clip;
    mViewRect = viewRect;
    mDirection = direction;
    mItems = std::move(items);
    // An empty slot has no place, size or bounds: leave it out once here.
    std::erase(mItems, nullptr);
    mSpacing = spacing;
    mItemCount = mItems.size();
    mVisibleRect = visibleRect;
    ++mGeneration;

    for (const DisplayObjectPtr& item : mItems) mContent->addChild(item);
    layoutItems();
    if (mExtraImage && mExtraImage->parent() == mContent.get())
        mContent->setChildIndex(mExtraImage.get(), mContent->numChildren() - 1);
    update();
}

void ScrollSprite::layoutItems() {
    // The first item keeps its own place; the others follow it along the axis.
    for (std::size_t i = 1; i < mItems.size(); ++i) {
        const DisplayObjectPtr& before = mItems[i - 1];
        if (mDirection == ROW) {
            double step = mSpacing <= -1 ? before->width() : mSpacing;
            mItems[i]->setX(before->x() + step);
        } else {
            double step = mSpacing <= -1 ? before->height() : mSpacing;
            mItems[i]->setY(before->y() + step);
        }
    }
}

void ScrollSprite::init(bool reset, TapCallback onTap) {
    mOnTap = std::move(onTap);
    if (!mArmed) {
        mContent->addEventListener(TouchEvent::TOUCH, this, &ScrollSprite::onTouch);
        addEventListener(Event::ENTER_FRAME, this, &ScrollSprite::onEnterFrame);
        mArmed = true;
    }
    mSpeed = 0;
    mReference = 0;
    if (reset) mContent->setPosition(0, 0);
}

void ScrollSprite::destroy() {
    mContent->removeEventListener(TouchEvent::TOUCH, this, &ScrollSprite::onTouch);
    removeEventListener(Event::ENTER_FRAME, this, &ScrollSprite::onEnterFrame);
    mArmed = false;
    // The release of a touch that was down now never arrives; a drag left on would freeze the
    // list (no glide, no spring back) the next time it is armed.
    mDragging = false;
}

void ScrollSprite::update(bool reset, bool relayout, std::optional<Rectangle> newViewRect) {
    if (relayout) layoutItems();
    if (newViewRect) {
        mViewRect = *newViewRect;
        if (mClip) setClipRect(mViewRect);
    }
    mUpperBound = 0;
    double extent = mDirection == ROW ? mContent->width() : mContent->height();
    double view = mDirection == ROW ? mViewRect.width : mViewRect.height;
    mLowerBound = std::min(0.0, -(extent - view));
    if (reset) {
        mSpeed = 0;
        mReference = 0;
        mContent->setPosition(0, 0);
    }
    refreshVisibility();
}

void ScrollSprite::chkRealVisible() {
    if (!mVisibleRect) return;
    std::size_t count = std::min(mItemCount, mItems.size());
    for (std::size_t i = 0; i < count; ++i) {
        Rectangle bounds = mItems[i]->getBounds(this);
        mItems[i]->setAlpha(bounds.intersection(*mVisibleRect).isEmpty() ? 0.0 : 1.0);
    }
}

void ScrollSprite::refreshVisibility() {
    if (mVisibleRect) chkRealVisible();
}

void ScrollSprite::addSp(const DisplayObjectPtr& picture) {
    if (!picture) return;
    if (mExtraImage && mExtraImage != picture && mExtraImage->parent() == mContent.get())
        mContent->removeChild(mExtraImage);
    mExtraImage = picture;
    mContent->addChild(picture);
}

void ScrollSprite::setSpPos(double x, double y) {
    mContent->setPosition(x, y);
}

void ScrollSprite::disposeData() {
    ++mGeneration;
    std::vector<DisplayObjectPtr> items = std::move(mItems);
    mItems.clear();
    mItemCount = 0;
    mDragging = false;
    mSpeed = 0;
    for (const DisplayObjectPtr& item : items) {
        if (item->parent() == mContent.get()) mContent->removeChild(item);
        item->dispose();
    }
}

void ScrollSprite::dispose() {
    destroy();
    mItems.clear();
    mItemCount = 0;
    mExtraImage.reset();
    ++mGeneration;
    Sprite::dispose();
}

double ScrollSprite::scrollPos() const {
    return mDirection == ROW ? mContent->x() : mContent->y();
}

void ScrollSprite::setScrollPos(double p) {
    if (mDirection == ROW)
        mContent->setX(p);
    else
        mContent->setY(p);
}

void ScrollSprite::onTouch(Event& event) {
    auto& touchEvent = static_cast<TouchEvent&>(event);
    const Touch* touch = touchEvent.getTouch(mContent.get());
    if (!touch) return;
    if (touch->phase == TouchPhase::BEGAN) {
        mSpeed = 0;
        // Measure the drag from where the content stands now: a reference left over from an
        // earlier drag (or the 0 of init) would fling a scrolled list on a quick tap.
        mReference = scrollPos();
        mDragging = true;
        if (mOnTap) {
            mPressX = touch->globalX;
            mPressY = touch->globalY;
        }
    } else if (touch->phase == TouchPhase::MOVED && mDragging) {
        platform::Point move = touch->getMovement(this);
        setScrollPos(scrollPos() + (mDirection == ROW ? move.x : move.y));
        refreshVisibility();
    } else if (touch->phase == TouchPhase::ENDED) {
        mDragging = false;
        releaseAt(touch->globalX, touch->globalY);
    }
}

void ScrollSprite::releaseAt(double stageX, double stageY) {
    if (!mOnTap) return;
    if (!(IxaUtil::getDistance(mPressX, mPressY, stageX, stageY) < kTapDistance)) return;
    // Clipped away parts of the list are not on screen: a release there picks nothing.
    if (mClip && !mViewRect.contains(globalToLocal({stageX, stageY}))) return;
    // The callback may rebuild or free the list; walk a copy and stop once it did.
    std::vector<DisplayObjectPtr> items = mItems;
    TapCallback onTap = mOnTap;
    std::uint64_t generation = mGeneration;
    for (const DisplayObjectPtr& item : items) {
        if (generation != mGeneration) break;
        if (!item->visible() || item->isDisposed()) continue;
        if (item->getBounds(nullptr).contains(stageX, stageY)) onTap(item);
    }
}

void ScrollSprite::onEnterFrame(Event&) {
    const double before = scrollPos();
    double p = before;
    if (mDragging) {
        mSpeed = p - mReference;
        mReference = p;
    } else {
        auto approach = [&p](double bound) {
            p += (bound - p) * kSpringBack;
            if (std::abs(bound - p) < kSnapGap) p = bound;
        };
        if (p < mLowerBound) {
            if (mDirection == ROW) mSpeed = 0;
            approach(mLowerBound);
        } else if (p > mUpperBound) {
            if (mDirection == ROW) mSpeed = 0;
            approach(mUpperBound);
        } else {
            p += mSpeed;
            double bound = p > mUpperBound ? mUpperBound : p < mLowerBound ? mLowerBound : p;
            if (bound != p) {
                p = bound;
                mSpeed = mDirection == ROW ? mSpeed * kRowBounce : 0;
            }
        }
        if (p != before) setScrollPos(p);
    }
    bool refresh = p != before;
    if (mSpeed != 0) {
        mSpeed *= kFriction;
        if (std::abs(mSpeed) < kMinSpeed) mSpeed = 0;
        refresh = true;
    }
    if (refresh) refreshVisibility();
}
