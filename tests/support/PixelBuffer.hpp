#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/TriangleRaster.hpp"

namespace testsupport {

/// The headless surface's layout: alpha, red, green, blue from the top byte down.
constexpr platform::PixelLayout kArgbLayout{16, 8, 0, 24};
/// The textures' layout: the bytes red, green, blue, alpha (red in the lowest byte).
constexpr platform::PixelLayout kRgbaBytesLayout{0, 8, 16, 24};

/// Pixels in memory, one colour to begin with, for the software fillers to draw on or from.
struct PixelBuffer {
    int width, height;
    std::vector<std::uint32_t> data;
    platform::PixelLayout layout;
    PixelBuffer(int w, int h, std::uint32_t fill, platform::PixelLayout l = kArgbLayout)
        : width(w), height(h), data(std::size_t(w) * std::size_t(h), fill), layout(l) {}
    platform::PixelImage image() { return {data.data(), width, height, width, layout}; }
    std::uint32_t& at(int x, int y) { return data[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t at(int x, int y) const {
        return data[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

/// A test case's name with what a test name may not hold turned into underscores.
inline std::string testName(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

}  // namespace testsupport
