/*
 * Acts as the root that takes touches no child claims and passes each frame's time to enter-frame
 * listeners.
 */
#include "platform/display/Stage.hpp"

namespace platform {

Stage::Stage(int width, int height, std::uint32_t color) : mWidth(width), mHeight(height), mColor(color) {}

void Stage::setStageSize(int width, int height) {
    mWidth = width;
    mHeight = height;
    // Sent after both fields are set, so handlers read the new size.
    dispatchEventWith(Event::RESIZE);
}

DisplayObject* Stage::hitTest(const Point& localPoint, bool forTouch) {
    // Right and bottom edges are outside: at width 800, x = 799.5 passes and x = 800 does not.
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x >= mWidth || localPoint.y >= mHeight)
        return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint, forTouch)) return hit;
    return this;
}

void Stage::advanceTime(double passedTime) {
    std::vector<DisplayObjectPtr> listeners;
    collectEnterFrameListeners(listeners);
    Event event(Event::ENTER_FRAME);
    event.passedTime = passedTime;
    for (auto& object : listeners) {
        // A listener may take an object off the stage before its turn comes.
        if (object->stage() != this) continue;
        object->dispatchEvent(event);
    }
}

}  // namespace platform
