#pragma once

#include "platform/skeleton/AtlasRegion.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

/// Where an attachment's picture lies: the page texture, the region and the page size the
/// region is measured against. Attachments keep a copy, so they outlive the atlas object
/// (a disposed page simply draws nothing).
struct AttachmentRegion {
    TexturePtr page;
    AtlasRegion region;
    int pageWidth = 0;
    int pageHeight = 0;

    /// Maps a point of the picture as drawn (pixels from its top-left, before packing rotation)
    /// to texture coordinates in 0..1 of the page.
    void pageUV(double px, double py, double& u, double& v) const {
        double pageX, pageY;
        if (region.rotate) {
            // Packed turned counter-clockwise: the picture's top edge runs up the packed left edge.
            pageX = region.x + py;
            pageY = region.y + (region.width - px);
        } else {
            pageX = region.x + px;
            pageY = region.y + py;
        }
        u = pageWidth > 0 ? pageX / pageWidth : 0;
        v = pageHeight > 0 ? pageY / pageHeight : 0;
    }
};

}  // namespace platform
