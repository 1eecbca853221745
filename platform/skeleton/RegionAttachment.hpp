#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/skeleton/Attachment.hpp"
#include "platform/skeleton/AttachmentRegion.hpp"
#include "platform/skeleton/SkeletonColor.hpp"

namespace platform {

class Bone;

/// A picture placed on a bone: a rectangle of `width` x `height` centred on (x, y) in the bone's
/// space, turned and scaled. Its four corners go bottom-left, top-left, top-right, bottom-right.
/// Call `updateOffset` after changing the placement or the region.
class RegionAttachment : public Attachment {
  public:
    RegionAttachment(std::string name, std::string path);

    /// The atlas region name the picture was taken from.
    const std::string& path() const { return mPath; }

    double x = 0, y = 0;
    double rotation = 0;
    double scaleX = 1, scaleY = 1;
    double width = 0, height = 0;
    SkeletonColor color;

    /// None when the atlas had no region of the path: the attachment then draws nothing.
    const std::optional<AttachmentRegion>& region() const { return mRegion; }
    void setRegion(AttachmentRegion region);

    void updateOffset();
    /// The corners in skeleton space, as x,y pairs.
    void computeWorldVertices(const Bone& bone, std::array<double, 8>& out) const;
    const std::array<double, 8>& offsets() const { return mOffsets; }
    const std::array<double, 8>& uvs() const { return mUVs; }

  private:
    std::string mPath;
    std::optional<AttachmentRegion> mRegion;
    std::array<double, 8> mOffsets{};
    std::array<double, 8> mUVs{};
};

}  // namespace platform
