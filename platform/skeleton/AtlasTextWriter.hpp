#pragma once

#include <string>
#include <vector>

#include "platform/skeleton/AtlasRegion.hpp"

namespace platform {

/// Writes a one-page atlas in the text format `Atlas` reads: the page line with its size,
/// format, filter and repeat, then each region with rotate, xy, size, orig, offset and index.
class AtlasTextWriter {
  public:
    AtlasTextWriter(std::string pageName, int width, int height);

    /// A region as given; an untrimmed one may leave its original size 0 (the size is used).
    AtlasTextWriter& addRegion(AtlasRegion region);
    AtlasTextWriter& addRegion(const std::string& name, int x, int y, int width, int height);

    std::string toString() const;

  private:
    std::string mPageName;
    int mWidth;
    int mHeight;
    std::vector<AtlasRegion> mRegions;
};

}  // namespace platform
