#pragma once

#include <vector>

#include "platform/events/Touch.hpp"

namespace platform {

class Stage;

/// Turns pointer reports in stage units into touches: the object hit when a touch begins is
/// its target until it ends, and every change is sent to the target as a bubbling touch event.
class TouchProcessor {
  public:
    explicit TouchProcessor(Stage& stage) : mStage(stage) {}

    void begin(int id, double x, double y, double time);
    void move(int id, double x, double y, double time);
    void end(int id, double x, double y, double time);
    /// Ends every touch where it is, marked as cancelled (the app lost focus).
    void cancelAll(double time);
    const std::vector<Touch>& activeTouches() const { return mTouches; }

  private:
    Touch* find(int id);
    void finish(int id, double x, double y, double time, bool cancelled);
    void dispatch(const Touch& changed);

    Stage& mStage;
    std::vector<Touch> mTouches;
};

}  // namespace platform
