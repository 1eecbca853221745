#pragma once

#include <optional>
#include <vector>

#include "assets/generator/Canvas.hpp"

namespace assetgen {

/// Places rectangles on one page in rows ("shelves"), tallest first. The page is the
/// power-of-two size of least area that holds everything, at most maxSide on each side.
class ShelfPacker {
  public:
    struct Result {
        int pageWidth = 0;
        int pageHeight = 0;
        std::vector<IntRect> places;  // in the order of the sizes given
    };

    explicit ShelfPacker(int maxSide = 2048, int padding = 2) : mMaxSide(maxSide), mPadding(padding) {}

    /// None when the rectangles do not fit on one page.
    std::optional<Result> pack(const std::vector<std::pair<int, int>>& sizes) const;

  private:
    std::optional<Result> packInto(const std::vector<std::pair<int, int>>& sizes,
                                   const std::vector<size_t>& order, int pageWidth) const;

    int mMaxSide;
    int mPadding;
};

}  // namespace assetgen
