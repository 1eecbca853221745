#pragma once

#include <cmath>
#include <cstdint>

#include "platform/animation/FrameTime.hpp"

namespace platform {

/// Turns the seconds handed to `advanceTime` into whole frames, carrying the rest over;
/// 1/60 s always counts as exactly one frame.
class FrameAccumulator {
  public:
    std::int64_t take(double seconds) {
        if (!(seconds > 0)) return 0;
        mRest += seconds * FrameTime::FPS;
        auto whole = static_cast<std::int64_t>(std::floor(mRest + 1e-6));
        mRest -= static_cast<double>(whole);
        if (mRest < 0) mRest = 0;
        return whole;
    }
    void reset() { mRest = 0; }

  private:
    double mRest = 0;
};

}  // namespace platform
