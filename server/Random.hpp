#pragma once

#include <cstdint>
#include <deque>
#include <vector>

namespace server {

/// The server's only source of chance: every random outcome (draws, enhancement results,
/// chest contents, rewards, opponents) is taken from here, never from the client. Seeded,
/// it gives the same sequence on every machine (xoshiro256** over a splitmix64 seed), so
/// tests and --seed runs are reproducible.
///
/// A test can also script it: scripted fractions in [0, 1) are used, in order, before the
/// seeded sequence goes on. Each draw of `range`, `unit`, `chance` or `weighted` takes one
/// fraction as its position in what it picks from (a range of one value takes none), so a test states an
/// outcome through the same weights and ranges the server uses (0.975 of the weights {20, 42, 28, 8, 2} is
/// the fourth, and the fifth once the last weight is 3).
class Random {
  public:
    explicit Random(std::uint64_t seed);
    /// Seeded from the operating system's entropy.
    static Random fromEntropy();
    /// A source that draws these fractions first, then goes on from the seed.
    static Random scripted(std::vector<double> fractions, std::uint64_t seed = 0);

    /// Queues more fractions behind those still waiting; each is clamped into [0, 1).
    void script(const std::vector<double>& fractions);
    std::size_t scriptedLeft() const { return mScript.size(); }

    std::uint64_t next();
    /// A uniform integer in [low, high]; low when high < low.
    std::int64_t range(std::int64_t low, std::int64_t high);
    /// A uniform real in [0, 1).
    double unit();
    /// True with the given chance (0 never, 1 always).
    bool chance(double probability) { return unit() < probability; }
    /// An index picked in proportion to the weights; -1 when no weight is positive.
    int weighted(const std::vector<double>& weights);

  private:
    std::uint64_t mS[4];
    std::deque<double> mScript;
};

}  // namespace server
