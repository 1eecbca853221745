/*
 * Places a picture's rectangle on a bone in two stages. updateOffset works trim, scale, rotation
 * and position into four corners in the bone's space, and computeWorldVertices then needs only the
 * bone's matrix for each pose. setRegion refreshes the texture coordinates alone, so the corners
 * still need updateOffset afterwards.
 */
#include "platform/skeleton/RegionAttachment.hpp"

#include <cmath>
#include <numbers>

#include "platform/skeleton/Bone.hpp"

namespace platform {

RegionAttachment::RegionAttachment(std::string name, std::string path)
    : Attachment(std::move(name), AttachmentType::REGION), mPath(std::move(path)) {}

void RegionAttachment::setRegion(AttachmentRegion region) {
    mRegion = std::move(region);
    // Corners in the picture's own pixels (top-left origin): bottom-left, top-left, top-right, bottom-right.
    const AtlasRegion& r = mRegion->region;
    // The corner order must match the place calls in updateOffset, since uvs and offsets are
    // paired by index.
    const double corners[8] = {
        0, double(r.height), 0, 0, double(r.width), 0, double(r.width), double(r.height)};
    for (int i = 0; i < 8; i += 2) mRegion->pageUV(corners[i], corners[i + 1], mUVs[i], mUVs[i + 1]);
}

void RegionAttachment::updateOffset() {
    // A trimmed picture covers only part of the attachment's rectangle: its packed pixels sit
    // at the trim offset (from the bottom-left) inside the untrimmed frame.
    double originalW = width, originalH = height, packedW = width, packedH = height, offX = 0, offY = 0;
    if (mRegion && mRegion->region.originalWidth > 0 && mRegion->region.originalHeight > 0) {
        const AtlasRegion& r = mRegion->region;
        originalW = r.originalWidth;
        originalH = r.originalHeight;
        packedW = r.width;
        packedH = r.height;
        offX = r.offsetX;
        offY = r.offsetY;
    }
    // Size of one untrimmed pixel in bone units. With width 100, originalW 200 and scaleX 2 it is
    // 1; offX 20 and packedW 150 then give left = -100 + 20 = -80 and right = 70. A zero size
    // gives 0 instead of a division by zero.
    double perPixelX = originalW != 0 ? width / originalW * scaleX : 0;
    double perPixelY = originalH != 0 ? height / originalH * scaleY : 0;
    double left = -width / 2 * scaleX + offX * perPixelX;
    double bottom = -height / 2 * scaleY + offY * perPixelY;
    double right = left + packedW * perPixelX;
    double top = bottom + packedH * perPixelY;

    double radians = rotation * std::numbers::pi / 180.0;
    double cosR = std::cos(radians), sinR = std::sin(radians);
    // Scale is already in px and py, so the order is scale, rotate, then move. Rotating first
    // would skew the rectangle under unequal scales, and adding x and y earlier would swing the
    // picture around the bone's origin.
    auto place = [&](int i, double px, double py) {
        mOffsets[i] = px * cosR - py * sinR + x;
        mOffsets[i + 1] = px * sinR + py * cosR + y;
    };
    place(0, left, bottom);
    place(2, left, top);
    place(4, right, top);
    place(6, right, bottom);
}

void RegionAttachment::computeWorldVertices(const Bone& bone, std::array<double, 8>& out) const {
    double a = bone.a(), b = bone.b(), c = bone.c(), d = bone.d(), wx = bone.worldX(), wy = bone.worldY();
    for (int i = 0; i < 8; i += 2) {
        double ox = mOffsets[i], oy = mOffsets[i + 1];
        out[i] = a * ox + b * oy + wx;
        out[i + 1] = c * ox + d * oy + wy;
    }
}

}  // namespace platform
