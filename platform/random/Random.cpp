#include "platform/random/Random.hpp"
#include "platform/base/GlobalState.hpp"

#include <cmath>
#include <random>

namespace platform {

namespace {

constexpr std::uint64_t kGameplaySeed = 0x6761'6d65'706c'6179ull;
constexpr std::uint64_t kCosmeticSeed = 0x636f'736d'6574'6963ull;

std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(std::uint64_t seedValue) {
    seed(seedValue);
}

Random& Random::gameplay() {
    static Random stream(kGameplaySeed);
    return stream;
}

Random& Random::cosmetic() {
    static Random stream(kCosmeticSeed);
    return stream;
}

void Random::seed(std::uint64_t value) {
    // xoshiro256** must not start from all zeros; splitmix spreads any seed over the state.
    std::uint64_t x = value;
    for (auto& word : mState) word = splitMix(x);
}

// xoshiro256**: small, fast and with no visible pattern in the low bits.
std::uint64_t Random::nextBits() {
    std::uint64_t result = rotl(mState[1] * 5, 7) * 9;
    std::uint64_t t = mState[1] << 17;
    mState[2] ^= mState[0];
    mState[3] ^= mState[1];
    mState[1] ^= mState[2];
    mState[0] ^= mState[3];
    mState[2] ^= t;
    mState[3] = rotl(mState[3], 45);
    return result;
}

double Random::next() {
    if (!mScript.empty()) {
        double v = mScript.front();
        mScript.pop_front();
        if (!(v >= 0.0)) return 0.0;
        if (v >= 1.0) return std::nextafter(1.0, 0.0);
        return v;
    }
    // The top 53 bits make every double of the form k / 2^53, so 1 is never reached.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

void Random::script(std::vector<double> values) {
    mScript.insert(mScript.end(), values.begin(), values.end());
}

void Random::resetForTests() {
    gameplay().mScript.clear();
    gameplay().seed(kGameplaySeed);
    cosmetic().mScript.clear();
    cosmetic().seed(kCosmeticSeed);
}

void Random::seedFromEntropy() {
    std::random_device device;
    auto draw = [&device] { return (static_cast<std::uint64_t>(device()) << 32) ^ device(); };
    gameplay().seed(draw());
    cosmetic().seed(draw());
}

namespace {
// Both streams on their fixed seeds, nothing scripted.
const GlobalState::Registration RANDOM_STATE{"Random", GlobalState::Layer::SLOTS,
                                             [] { Random::resetForTests(); }};
}  // namespace

}  // namespace platform
