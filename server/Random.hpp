#pragma once

#include <cstdint>
#include <vector>

namespace server {

/// The server's only source of chance: every random outcome (draws, enhancement results,
/// chest contents, rewards, opponents) is taken from here, never from the client. Seeded,
/// it gives the same sequence on every machine (xoshiro256** over a splitmix64 seed), so
/// tests and --seed runs are reproducible.
class Random {
  public:
    explicit Random(std::uint64_t seed);
    /// Seeded from the operating system's entropy.
    static Random fromEntropy();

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
};

}  // namespace server
