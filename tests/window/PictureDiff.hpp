#pragma once

#include <cstddef>
#include <string>

#include "window/WindowDriver.hpp"

namespace windowtest {

/// How far two pictures of one size are apart: per pixel the largest of its three channel
/// differences.
struct PictureDiff {
    bool sameSize = false;
    std::size_t pixels = 0;
    /// Pixels whose difference is above the threshold the diff was made with.
    std::size_t over = 0;
    int largest = 0;
    double mean = 0;
    /// The largest channel difference of the two pictures each blurred over BLUR x BLUR
    /// pixels: edges a renderer samples half a pixel otherwise blur into each other, a
    /// picture that is not there does not.
    double largestBlurred = 0;
    static constexpr int BLUR = 5;

    static PictureDiff of(const Picture& a, const Picture& b, int threshold);
    /// The share of pixels over the threshold.
    double overShare() const { return pixels ? double(over) / double(pixels) : 1.0; }
    std::string describe() const;
    /// a | b | their difference (times eight, so that small ones show), side by side.
    static Picture sideBySide(const Picture& a, const Picture& b);
};

}  // namespace windowtest
