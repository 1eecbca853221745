/*
 * Tracks the pointers that are down, keyed by id, and turns each change into a TouchEvent for the
 * object hit at the start. begin, move and finish update the list and then go through dispatch,
 * which sends the changed touch together with the others still held. Times and coordinates come
 * from the caller.
 */
#include "platform/core/TouchProcessor.hpp"

#include <algorithm>

#include "platform/display/Stage.hpp"
#include "platform/events/TouchEvent.hpp"

namespace platform {

Touch* TouchProcessor::find(int id) {
    for (Touch& t : mTouches)
        if (t.id == id) return &t;
    return nullptr;
}

// An id that is still down is ended first, so the list holds one touch per id.
void TouchProcessor::begin(int id, double x, double y, double time) {
    if (find(id)) end(id, x, y, time);
    Touch t;
    t.id = id;
    t.phase = TouchPhase::BEGAN;
    t.globalX = t.previousGlobalX = x;
    t.globalY = t.previousGlobalY = y;
    t.timestamp = time;
    DisplayObject* hit = mStage.hitTest({x, y}, true);
    // With nothing hit the touch is still tracked, but dispatch sends nothing for it.
    if (hit) t.target = hit->self();
    mTouches.push_back(t);
    dispatch(t);
}

void TouchProcessor::move(int id, double x, double y, double time) {
    Touch* t = find(id);
    if (!t) return;
    // A report without movement sends no event and leaves the previous position alone.
    if (t->globalX == x && t->globalY == y) return;
    t->previousGlobalX = t->globalX;
    t->previousGlobalY = t->globalY;
    t->globalX = x;
    t->globalY = y;
    t->phase = TouchPhase::MOVED;
    t->timestamp = time;
    dispatch(*t);
}

void TouchProcessor::end(int id, double x, double y, double time) {
    finish(id, x, y, time, false);
}

void TouchProcessor::finish(int id, double x, double y, double time, bool cancelled) {
    Touch* t = find(id);
    if (!t) return;
    t->cancelled = cancelled;
    t->previousGlobalX = t->globalX;
    t->previousGlobalY = t->globalY;
    t->globalX = x;
    t->globalY = y;
    t->phase = TouchPhase::ENDED;
    t->timestamp = time;
    // The copy outlives the erase, which invalidates `t`. Erasing before dispatching means
    // handlers no longer find the ended touch among the active ones.
    Touch ended = *t;
    mTouches.erase(
        std::remove_if(mTouches.begin(), mTouches.end(), [id](const Touch& o) { return o.id == id; }),
        mTouches.end());
    dispatch(ended);
}

void TouchProcessor::cancelAll(double time) {
    // finish erases from mTouches, so the loop walks a copy; a touch that a handler has already
    // ended is simply not found.
    auto touches = mTouches;
    for (const Touch& t : touches) finish(t.id, t.globalX, t.globalY, time, true);
}

void TouchProcessor::dispatch(const Touch& changed) {
    // The target is held weakly: once the object is gone its touch goes on silently.
    auto target = changed.target.lock();
    if (!target) return;
    std::vector<Touch> touches{changed};
    for (Touch other : mTouches) {
        if (other.id == changed.id) continue;
        other.phase = TouchPhase::STATIONARY;
        touches.push_back(other);
    }
    // After its first event a held touch counts as stationary until it moves; the event already
    // has its own copy with BEGAN.
    for (Touch& t : mTouches)
        if (t.id == changed.id && t.phase == TouchPhase::BEGAN) t.phase = TouchPhase::STATIONARY;
    TouchEvent event(std::move(touches));
    target->dispatchEvent(event);
}

}  // namespace platform
