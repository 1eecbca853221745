#pragma once

#include <cmath>
#include <limits>

/// Sums and products of values from outside (other players' uploads, server totals) can
/// leave the int range; they are held at its ends instead of wrapping.
inline int saturateInt(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// A real cut toward zero to an int; NaN reads as 0.
inline int saturateInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
