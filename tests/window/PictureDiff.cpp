/*
 * Measures how far apart two pictures are, pixel by pixel and after a box blur, and draws them
 * beside their difference. `of` rejects pictures of unequal size first, since the later loops
 * index both with one set of coordinates. The blur comes from summed-area tables, so the cost of a
 * box does not depend on its size.
 */
#include "window/PictureDiff.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace windowtest {

namespace {
int channelDelta(std::uint32_t a, std::uint32_t b, int shift) {
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

// The worst of the three channels counts, not their sum; the top byte is ignored.
int delta(std::uint32_t a, std::uint32_t b) {
    return std::max({channelDelta(a, b, 16), channelDelta(a, b, 8), channelDelta(a, b, 0)});
}

// Sums of one channel over every rectangle from the top left corner, one row and column more.
std::vector<std::int64_t> integral(const Picture& p, int shift) {
    const std::size_t w = std::size_t(p.width) + 1;
    std::vector<std::int64_t> sums(w * (std::size_t(p.height) + 1), 0);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::int64_t v =
                (p.pixels[std::size_t(y) * std::size_t(p.width) + std::size_t(x)] >> shift) & 0xFF;
            // The sum above and the sum to the left both hold the part diagonally above, so it is
            // taken off once. For rows 1 2 and 3 4 the last entry is 4 + 3 + 4 - 1 = 10. Row and
            // column 0 stay zero, which spares the edges a special case.
            sums[(std::size_t(y) + 1) * w + std::size_t(x) + 1] =
                v + sums[std::size_t(y) * w + std::size_t(x) + 1] +
                sums[(std::size_t(y) + 1) * w + std::size_t(x)] - sums[std::size_t(y) * w + std::size_t(x)];
        }
    return sums;
}

double largestBlurredDelta(const Picture& a, const Picture& b, int size) {
    const std::size_t w = std::size_t(a.width) + 1;
    double largest = 0;
    for (int shift : {16, 8, 0}) {
        const auto sa = integral(a, shift), sb = integral(b, shift);
        // Boxes lie wholly inside the picture. One narrower or lower than `size` has no box, and
        // the result is 0.
        for (int y = 0; y + size <= a.height; ++y)
            for (int x = 0; x + size <= a.width; ++x) {
                auto box = [&](const std::vector<std::int64_t>& s) {
                    const std::size_t x0 = std::size_t(x), y0 = std::size_t(y), x1 = x0 + std::size_t(size),
                                      y1 = y0 + std::size_t(size);
                    return s[y1 * w + x1] - s[y0 * w + x1] - s[y1 * w + x0] + s[y0 * w + x0];
                };
                // The box sums are subtracted before the absolute value, so shifted detail cancels
                // out. A white line one pixel wide, moved by one pixel, differs by 255 per pixel,
                // but a 5 x 5 box holding just one of the two lines gives 5 * 255 / 25 = 51.
                largest = std::max(largest, double(std::llabs(box(sa) - box(sb))) / (size * size));
            }
    }
    return largest;
}
}  // namespace

PictureDiff PictureDiff::of(const Picture& a, const Picture& b, int threshold) {
    PictureDiff diff;
    // Two empty pictures fail here too, which keeps the mean below from dividing by zero.
    diff.sameSize = a.width == b.width && a.height == b.height && !a.pixels.empty();
    if (!diff.sameSize) return diff;
    diff.pixels = a.pixels.size();
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const int d = delta(a.pixels[i], b.pixels[i]);
        sum += d;
        diff.largest = std::max(diff.largest, d);
        // A difference equal to the threshold is not counted.
        if (d > threshold) ++diff.over;
    }
    diff.mean = sum / double(diff.pixels);
    diff.largestBlurred = largestBlurredDelta(a, b, BLUR);
    return diff;
}

std::string PictureDiff::describe() const {
    if (!sameSize) return "the pictures differ in size (or one is empty)";
    char text[240];
    std::snprintf(
        text, sizeof text,
        "%zu of %zu pixels over the threshold (%.3f%%), largest %d, mean %.3f, largest blurred %.2f", over,
        pixels, 100.0 * overShare(), largest, mean, largestBlurred);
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
            // The output row is three pictures wide. At width 100, pixel (3, 2) is read from 203
            // and written to 603, 703 and, as the difference, 803.
            const std::size_t o = std::size_t(y) * std::size_t(out.width) + std::size_t(x);
            out.pixels[o] = a.pixels[i];
            out.pixels[o + std::size_t(a.width)] = b.pixels[i];
            // The scaled value is capped to fit a byte: 31 gives 248, and 32 or more gives 255.
            const std::uint32_t d = std::uint32_t(std::min(255, 8 * delta(a.pixels[i], b.pixels[i])));
            out.pixels[o + 2 * std::size_t(a.width)] = d << 16 | d << 8 | d;
        }
    return out;
}

}  // namespace windowtest
