#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace platform {

/// A source of uniform reals in [0, 1). Gameplay draws (rewards, picks that change the
/// game) and cosmetic draws (tips, shakes, shuffles of pictures) come from separate
/// streams, so a test that scripts one is not upset by the other.
class Random {
  public:
    static Random& gameplay();
    static Random& cosmetic();

    /// The next scripted value when one is left, else the next number of the generator.
    double next();
    /// Restarts the generator from a seed; scripted values stay queued.
    void seed(std::uint64_t value);
    /// next() returns these first, in order; values outside [0, 1) are clamped into it.
    void script(std::vector<double> values);
    /// Scripted values not drawn yet.
    std::size_t scriptedLeft() const { return mScript.size(); }

    /// Both streams back to their fixed test seeds with no scripted values.
    static void resetForTests();
    /// Seeds both streams from the machine's entropy (the app does this once at start).
    static void seedFromEntropy();

    explicit Random(std::uint64_t seedValue);

  private:
    std::uint64_t nextBits();

    std::uint64_t mState[4]{};
    std::deque<double> mScript;
};

}  // namespace platform
