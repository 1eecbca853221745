/*
 * Builds colours from packed or written hex values and blends them as straight-alpha floats, with
 * shade built on mix.
 */
#include "assets/generator/Color.hpp"

#include <cmath>

namespace assetgen {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::rgb(std::uint32_t rgb24, float alpha) {
    return {static_cast<float>((rgb24 >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb24 >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb24 & 0xFF) / 255.0f,
            alpha};
}

std::optional<Color> Color::parse(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    // Each pass reads the two digits after index i, so "#ff8000" gives 255, 128 and 0 and leaves
    // alpha at 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = hexDigit(text[i + 1]);
        int lo = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

Color Color::shade(float amount) const {
    // The target carries this colour's own alpha, so shading does not change opacity. A channel of
    // 0.5 shaded by -0.6 becomes 0.2.
    Color target = amount >= 0 ? Color{1, 1, 1, a} : Color{0, 0, 0, a};
    return mix(target, std::fabs(amount));
}

// t is not clamped, so values outside 0..1 extrapolate.
Color Color::mix(const Color& other, float t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

}  // namespace assetgen
