#pragma once

#include <cmath>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/random/Random.hpp"

/// Small helpers of the in-house library: a list shuffle, a point distance and a
/// character-class test of a text. No instances, no state.
class IxaUtil {
  public:
    IxaUtil() = delete;

    /// Mixes a list in place with n swaps of two random positions (which may coincide), so the
    /// result is not a uniform permutation. Every list the game shuffles (ad providers, house
    /// ads, exit icons) is cosmetic, hence the default stream.
    template <class List>
    static void shuffle(List& list, platform::Random& random = platform::Random::cosmetic()) {
        const std::size_t n = std::size(list);
        for (std::size_t k = 0; k < n; ++k) {
            std::size_t i = pick(random, n);
            std::size_t j = pick(random, n);
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    /// The straight-line distance between two points.
    static double getDistance(double x1, double y1, double x2, double y2);

    /// Classes a UTF-8 text by its first deciding character: 0 for a Hangul syllable or jamo,
    /// 2 for anything that is not an ASCII letter or digit, 1 when no character decides
    /// (the empty text included). Broken UTF-8 counts as a non-alphanumeric character.
    static int h_check(std::string_view text);

  private:
    static std::size_t pick(platform::Random& random, std::size_t n) {
        auto index = static_cast<std::size_t>(std::floor(random.next() * static_cast<double>(n)));
        return index < n ? index : n - 1;
    }
};
