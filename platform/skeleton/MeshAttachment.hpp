#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/skeleton/Attachment.hpp"
#include "platform/skeleton/AttachmentRegion.hpp"
#include "platform/skeleton/SkeletonColor.hpp"

namespace platform {

class Bone;

/// A picture drawn as triangles whose corners follow one bone or, when weighted, several.
/// Unweighted: `vertices` holds x,y pairs in the slot's bone space and `bones` is empty.
/// Weighted: per vertex, `bones` holds a count and that many bone indices, and `vertices`
/// holds x,y,weight for each of them, in each bone's space.
/// `regionUVs` are s,t pairs over the untrimmed picture (0..1, top-left origin).
class MeshAttachment : public Attachment {
  public:
    MeshAttachment(std::string name, std::string path);

    const std::string& path() const { return mPath; }

    SkeletonColor color;
    double width = 0, height = 0;
    int hullLength = 0;
    std::vector<double> regionUVs;
    std::vector<int> triangles;
    std::vector<int> bones;
    std::vector<double> vertices;

    int vertexCount() const { return int(regionUVs.size() / 2); }
    bool weighted() const { return !bones.empty(); }

    const std::optional<AttachmentRegion>& region() const { return mRegion; }
    void setRegion(AttachmentRegion region);
    /// Page texture coordinates for every vertex; call after changing `regionUVs` or the region.
    void updateUVs();
    const std::vector<double>& uvs() const { return mUVs; }

    /// The vertices in skeleton space, as x,y pairs; `skeletonBones` is needed for weighted meshes.
    void computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& skeletonBones,
                              std::vector<double>& out) const;

  private:
    std::string mPath;
    std::optional<AttachmentRegion> mRegion;
    std::vector<double> mUVs;
};

}  // namespace platform
