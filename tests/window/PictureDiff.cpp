#include "window/PictureDiff.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace windowtest {

namespace {
int channelDelta(std::uint32_t a, std::uint32_t b, int shift) {
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

int delta(std::uint32_t a, std::uint32_t b) {
    return std::max({channelDelta(a, b, 16), channelDelta(a, b, 8), channelDelta(a, b, 0)});
}
}  // namespace

PictureDiff PictureDiff::of(const Picture& a, const Picture& b, int threshold) {
    PictureDiff diff;
    diff.sameSize = a.width == b.width && a.height == b.height && !a.pixels.empty();
    if (!diff.sameSize) return diff;
    diff.pixels = a.pixels.size();
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const int d = delta(a.pixels[i], b.pixels[i]);
        sum += d;
        diff.largest = std::max(diff.largest, d);
        if (d > threshold) ++diff.over;
    }
    diff.mean = sum / double(diff.pixels);
    return diff;
}

std::string PictureDiff::describe() const {
    if (!sameSize) return "the pictures differ in size (or one is empty)";
    char text[160];
    std::snprintf(text, sizeof text, "%zu of %zu pixels over the threshold (%.3f%%), largest %d, mean %.3f",
                  over, pixels, 100.0 * overShare(), largest, mean);
    return text;
}

Picture PictureDiff::sideBySide(const Picture& a, const Picture& b) {
    Picture out;
    if (a.width != b.width || a.height != b.height) return out;
    out.width = a.width * 3;
    out.height = a.height;
    out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(a.width) + std::size_t(x);
            const std::size_t o = std::size_t(y) * std::size_t(out.width) + std::size_t(x);
            out.pixels[o] = a.pixels[i];
            out.pixels[o + std::size_t(a.width)] = b.pixels[i];
            const std::uint32_t d = std::uint32_t(std::min(255, 8 * delta(a.pixels[i], b.pixels[i])));
            out.pixels[o + 2 * std::size_t(a.width)] = d << 16 | d << 8 | d;
        }
    return out;
}

}  // namespace windowtest
