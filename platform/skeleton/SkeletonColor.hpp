#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// A colour of the skeleton files: four channels, 1 meaning full. A skeleton's tint may go
/// above 1 (10,10,10 is a white flash), a slot's and an attachment's stay within 0..1.
struct SkeletonColor {
    double r = 1, g = 1, b = 1, a = 1;

    /// Reads "RRGGBBAA" (or "RRGGBB", alpha 1); none when the text is not hex of that length.
    static std::optional<SkeletonColor> fromHex(std::string_view hex);
    /// Writes "rrggbbaa" with every channel clamped to 0..1.
    std::string toHex() const;

    bool operator==(const SkeletonColor&) const = default;
};

}  // namespace platform
