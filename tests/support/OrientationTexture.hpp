#pragma once

#include <cstdint>
#include <vector>

#include "platform/textures/Texture.hpp"

namespace testsupport {

/// Colours of the orientation picture as the headless backend reads them (0xAARRGGBB).
constexpr unsigned kGreen = 0xFF00FF00u;
constexpr unsigned kRed = 0xFFFF0000u;
constexpr unsigned kBlue = 0xFF0000FFu;
constexpr unsigned kBlack = 0xFF000000u;

/// 20x20: the top half red, the bottom half blue, the top-left 10x10 green, so a drawing
/// test can tell left from right and up from down.
inline platform::TexturePtr orientationTexture() {
    std::vector<std::uint8_t> px(20 * 20 * 4);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint8_t* p = &px[size_t(y * 20 + x) * 4];
            bool top = y < 10, left = x < 10;
            p[0] = top && !left ? 255 : 0;
            p[1] = top && left ? 255 : 0;
            p[2] = top ? 0 : 255;
            p[3] = 255;
        }
    return platform::Texture::fromPixels(20, 20, px);
}

}  // namespace testsupport
