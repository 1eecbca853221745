/*
 * Applies an optional local clip rectangle to the bounds, touches and drawing of a container's
 * children.
 */
#include "platform/display/Sprite.hpp"

#include "platform/render/Painter.hpp"

namespace platform {

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const {
    Rectangle bounds = DisplayObjectContainer::getBounds(targetSpace);
    if (!mClipRect) return bounds;
    // The clip goes through the same matrix as the bounds, since both must be in the target space
    // to intersect.
    Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*mClipRect);
    return bounds.intersection(clip);
}

DisplayObject* Sprite::hitTest(const Point& localPoint, bool forTouch) {
    if (mClipRect && !mClipRect->contains(localPoint)) return nullptr;
    return DisplayObjectContainer::hitTest(localPoint, forTouch);
}

void Sprite::render(Painter& painter, double parentAlpha) {
    if (!mClipRect) {
        renderChildren(painter, parentAlpha);
        return;
    }
    if (painter.pushClip(*mClipRect)) renderChildren(painter, parentAlpha);
    // Runs even when pushClip returned false, keeping pushes and pops paired.
    painter.popClip();
}

}  // namespace platform
