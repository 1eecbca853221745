#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace assetgen {

/// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static Color rgb(std::uint32_t rgb24, float alpha = 1.0f);
    /// "#rrggbb" or "#rrggbbaa"; none for anything else.
    static std::optional<Color> parse(const std::string& text);

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Mixes towards white (amount > 0) or black (amount < 0), amount in -1..1.
    Color shade(float amount) const;
    Color mix(const Color& other, float t) const;
};

}  // namespace assetgen
