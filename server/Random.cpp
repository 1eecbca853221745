/*
 * Produces random numbers from a seeded generator, with an optional queue of scripted fractions in
 * front of it. unit takes from the queue first, and weighted and a scripted range draw through
 * unit, so they follow the script too. Calling next directly bypasses the queue and leaves it as
 * it is.
 */
#include "server/Random.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace server {

namespace {
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

Random::Random(std::uint64_t seed) {
    // Each call moves `seed` on, so the four words differ and cannot all be zero, a state the
    // generator would never leave.
    for (auto& word : mS) word = splitmix64(seed);
}

Random Random::fromEntropy() {
    std::random_device device;
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return Random(seed);
}

Random Random::scripted(std::vector<double> fractions, std::uint64_t seed) {
    Random random(seed);
    random.script(fractions);
    return random;
}

void Random::script(const std::vector<double>& fractions) {
    // The largest double below 1 keeps a scripted 1 inside every range.
    const double top = std::nextafter(1.0, 0.0);
    for (double fraction : fractions) mScript.push_back(std::clamp(fraction, 0.0, top));
}

std::uint64_t Random::next() {
    // The result and `t` are taken from mS[1] before the steps below change it; reordering them
    // would change every seeded sequence.
    const std::uint64_t result = rotl(mS[1] * 5, 7) * 9;
    const std::uint64_t t = mS[1] << 17;
    mS[2] ^= mS[0];
    mS[3] ^= mS[1];
    mS[1] ^= mS[2];
    mS[0] ^= mS[3];
    mS[2] ^= t;
    mS[3] = rotl(mS[3], 45);
    return result;
}

std::int64_t Random::range(std::int64_t low, std::int64_t high) {
    if (high <= low) return low;
    // Unsigned arithmetic avoids signed overflow. The full 64-bit range wraps to a span of 0.
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) + 1;
    if (!mScript.empty() && span != 0) {
        // Scripted 0.5 in range(1, 6) gives span 6, position 3 and result 4. The min matters for
        // huge spans, where rounding in double can reach the span itself.
        const double at = unit() * static_cast<double>(span);
        const auto step = std::min(static_cast<std::uint64_t>(at), span - 1);
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + step);
    }
    if (span == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit range
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t value;
    do {
        value = next();
    } while (value >= limit);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + value % span);
}

double Random::unit() {
    if (!mScript.empty()) {
        const double fraction = mScript.front();
        mScript.pop_front();
        return fraction;
    }
    // The top 53 bits fill a double's precision exactly, so the result stays below 1.
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

int Random::weighted(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights)
        if (w > 0) total += w;
    if (total <= 0) return -1;
    // With weights {1, 0, 3} and a fraction of 0.5, pick is 2: index 0 takes off 1, index 1 is
    // skipped, and 1 < 3 gives index 2.
    double pick = unit() * total;
    int last = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        last = static_cast<int>(i);
        if (pick < weights[i]) return last;
        pick -= weights[i];
    }
    return last;  // rounding left a sliver past the end
}

}  // namespace server
