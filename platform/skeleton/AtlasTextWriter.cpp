/*
 * Collects regions and prints them as one page of atlas text that the parser in Atlas can read
 * back.
 */
#include "platform/skeleton/AtlasTextWriter.hpp"

#include <sstream>

namespace platform {

AtlasTextWriter::AtlasTextWriter(std::string pageName, int width, int height)
    : mPageName(std::move(pageName)), mWidth(width), mHeight(height) {}

AtlasTextWriter& AtlasTextWriter::addRegion(AtlasRegion region) {
    // If either original dimension is unset, both are replaced: 40 x 20 with original 64 x 0
    // becomes 40 x 20. Otherwise the zero would be written as an explicit "orig" line, which the
    // reader takes as given.
    if (region.originalWidth <= 0 || region.originalHeight <= 0) {
        region.originalWidth = region.width;
        region.originalHeight = region.height;
    }
    mRegions.push_back(std::move(region));
    return *this;
}

AtlasTextWriter& AtlasTextWriter::addRegion(const std::string& name, int x, int y, int width, int height) {
    AtlasRegion region;
    region.name = name;
    region.x = x;
    region.y = y;
    region.width = width;
    region.height = height;
    return addRegion(std::move(region));
}

std::string AtlasTextWriter::toString() const {
    std::ostringstream out;
    // The leading blank line is harmless before the page name, but none may be written between
    // regions, where the reader would take the next name for a second page.
    out << "\n" << mPageName << "\n";
    out << "size: " << mWidth << "," << mHeight << "\n";
    out << "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const AtlasRegion& r : mRegions) {
        out << r.name << "\n";
        out << "  rotate: " << (r.rotate ? "true" : "false") << "\n";
        out << "  xy: " << r.x << ", " << r.y << "\n";
        out << "  size: " << r.width << ", " << r.height << "\n";
        out << "  orig: " << r.originalWidth << ", " << r.originalHeight << "\n";
        out << "  offset: " << r.offsetX << ", " << r.offsetY << "\n";
        out << "  index: " << r.index << "\n";
    }
    return out.str();
}

}  // namespace platform
