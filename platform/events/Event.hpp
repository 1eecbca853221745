#pragma once

#include <any>
#include <string>

namespace platform {

class EventDispatcher;

/// An event travelling through the display tree. Bubbling events climb from the
/// target through its parents, as they were when the dispatch began.
class Event {
  public:
    static constexpr const char* ADDED = "added";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* SELECT = "select";

    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const std::string& type() const { return mType; }
    bool bubbles() const { return mBubbles; }
    const std::any& data() const { return mData; }
    EventDispatcher* target() const { return mTarget; }
    EventDispatcher* currentTarget() const { return mCurrentTarget; }

    /// Listeners of the current object still run; no further object hears the event.
    void stopPropagation() { mStopsPropagation = true; }
    /// No further listener, on this object or any other, hears the event.
    void stopImmediatePropagation() { mStopsPropagation = mStopsImmediatePropagation = true; }
    bool stopsPropagation() const { return mStopsPropagation; }
    bool stopsImmediatePropagation() const { return mStopsImmediatePropagation; }

    /// Seconds since the previous frame; set on enter-frame events.
    double passedTime = 0;

  private:
    friend class EventDispatcher;
    std::string mType;
    bool mBubbles;
    std::any mData;
    EventDispatcher* mTarget = nullptr;
    EventDispatcher* mCurrentTarget = nullptr;
    bool mStopsPropagation = false;
    bool mStopsImmediatePropagation = false;
};

}  // namespace platform
