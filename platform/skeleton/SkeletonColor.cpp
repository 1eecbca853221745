/*
 * Converts colours between hex text and channels of 0..1, where byte 255 is 1. Text read by
 * fromHex comes back the same from toHex, in lower case and with alpha added, but a tint above 1
 * is cut to ff.
 */
#include "platform/skeleton/SkeletonColor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int toByte(double channel) {
    return int(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}
}  // namespace

std::optional<SkeletonColor> SkeletonColor::fromHex(std::string_view hex) {
    // Both accepted lengths are even, so hex[i + 1] below exists.
    if (hex.size() != 8 && hex.size() != 6) return std::nullopt;
    double channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hexDigit(hex[i]), low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // "80" gives 8 * 16 + 0 = 128, so about 0.502.
        channels[i / 2] = (high * 16 + low) / 255.0;
    }
    return SkeletonColor{channels[0], channels[1], channels[2], channels[3]};
}

std::string SkeletonColor::toHex() const {
    // Eight digits and the terminating zero.
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", toByte(r), toByte(g), toByte(b), toByte(a));
    return text;
}

}  // namespace platform
