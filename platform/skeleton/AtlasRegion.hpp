#pragma once

#include <string>

namespace platform {

/// One named picture of a skeleton atlas page. `width` and `height` are the picture as drawn
/// (before any packing rotation); a rotated region lies in the page turned 90 degrees
/// counter-clockwise, so it covers `height` x `width` pixels there. Trimmed pictures keep
/// their untrimmed size in `originalWidth/Height` and sit at `offsetX/Y` from its bottom-left.
struct AtlasRegion {
    std::string name;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    bool rotate = false;
    int index = -1;

    int packedWidth() const { return rotate ? height : width; }
    int packedHeight() const { return rotate ? width : height; }
};

}  // namespace platform
