/*
 * Packs rectangles by trying every power-of-two page width and keeping the smallest page. pack()
 * fixes one placing order, packInto() lays it out for a given width, and places are stored by
 * original index.
 */
#include "assets/generator/ShelfPacker.hpp"

#include <algorithm>
#include <numeric>

namespace assetgen {

namespace {

// Gives 128 for 100, 64 for 64, and 1 for anything up to 1.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

std::optional<ShelfPacker::Result> ShelfPacker::packInto(const std::vector<std::pair<int, int>>& sizes,
                                                         const std::vector<size_t>& order,
                                                         int pageWidth) const {
    Result result;
    result.places.resize(sizes.size());
    int x = mPadding;
    int y = mPadding;
    int shelfHeight = 0;
    for (size_t i : order) {
        auto [w, h] = sizes[i];
        // Too wide for this page even alone; pack() goes on to a wider one.
        if (w + 2 * mPadding > pageWidth) return std::nullopt;
        if (x + w + mPadding > pageWidth) {
            // Closes the shelf. With padding 2 and width 64, two 30-wide items need 2 + 30 + 2 +
            // 30 + 2 = 66, so the second starts a new shelf.
            y += shelfHeight + mPadding;
            x = mPadding;
            shelfHeight = 0;
        }
        result.places[i] = {x, y, w, h};
        x += w + mPadding;
        shelfHeight = std::max(shelfHeight, h);
    }
    int used = y + shelfHeight + mPadding;
    result.pageWidth = pageWidth;
    result.pageHeight = nextPowerOfTwo(std::max(used, 1));
    if (result.pageHeight > mMaxSide) return std::nullopt;
    return result;
}

std::optional<ShelfPacker::Result> ShelfPacker::pack(const std::vector<std::pair<int, int>>& sizes) const {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first, then widest, then the order given, so equal inputs always pack alike.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });
    std::optional<Result> best;
    // With no rectangles and default settings, the result is a 16 by 4 page.
    for (int width = 16; width <= mMaxSide; width *= 2) {
        auto r = packInto(sizes, order, width);
        if (!r) continue;
        long area = static_cast<long>(r->pageWidth) * r->pageHeight;
        long bestArea = best ? static_cast<long>(best->pageWidth) * best->pageHeight : 0;
        // On equal area the squarer page wins.
        if (!best || area < bestArea ||
            (area == bestArea &&
             std::abs(r->pageWidth - r->pageHeight) < std::abs(best->pageWidth - best->pageHeight))) {
            // On a full tie the narrower page, found first, stays.
            best = std::move(r);
        }
    }
    return best;
}

}  // namespace assetgen
