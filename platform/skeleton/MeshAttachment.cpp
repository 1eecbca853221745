/*
 * Turns a mesh's stored corners into what drawing needs: page texture coordinates, worked out when
 * the region is set, and skeleton-space positions, worked out from the bones on each call. Both
 * results run parallel to regionUVs, whose length sets the vertex count.
 */
#include "platform/skeleton/MeshAttachment.hpp"

#include "platform/skeleton/Bone.hpp"

namespace platform {

MeshAttachment::MeshAttachment(std::string name, std::string path)
    : Attachment(std::move(name), AttachmentType::MESH), mPath(std::move(path)) {}

void MeshAttachment::setRegion(AttachmentRegion region) {
    mRegion = std::move(region);
    updateUVs();
}

void MeshAttachment::updateUVs() {
    // Without a region the coordinates stay zero, but the list still has two entries per vertex.
    mUVs.assign(regionUVs.size(), 0.0);
    if (!mRegion) return;
    const AtlasRegion& r = mRegion->region;
    double originalW = r.originalWidth > 0 ? r.originalWidth : r.width;
    double originalH = r.originalHeight > 0 ? r.originalHeight : r.height;
    // The trim cut this much off the top of the untrimmed picture (offsets count from the bottom).
    double trimTop = originalH - r.height - r.offsetY;
    // With an original height of 100, a packed height of 60 and offsetY 10, trimTop is 30, so a t
    // of 0.5 lands at 50 - 30 = 20 pixels down the packed picture.
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        double px = regionUVs[i] * originalW - r.offsetX;
        double py = regionUVs[i + 1] * originalH - trimTop;
        mRegion->pageUV(px, py, mUVs[i], mUVs[i + 1]);
    }
}

void MeshAttachment::computeWorldVertices(const Bone& slotBone, const std::vector<Bone>& skeletonBones,
                                          std::vector<double>& out) const {
    int count = vertexCount();
    out.resize(size_t(count) * 2);
    if (!weighted()) {
        for (int i = 0; i < count && size_t(i * 2 + 1) < vertices.size(); ++i) {
            Point p = slotBone.localToWorld({vertices[i * 2], vertices[i * 2 + 1]});
            out[i * 2] = p.x;
            out[i * 2 + 1] = p.y;
        }
        return;
    }
    // Two cursors walk the packed lists together: b over counts and bone indices, v over the x, y,
    // weight triples. Neither is reset between vertices, as the entries have varying lengths.
    size_t b = 0, v = 0;
    for (int i = 0; i < count; ++i) {
        double wx = 0, wy = 0;
        int influences = b < bones.size() ? bones[b++] : 0;
        for (int k = 0; k < influences && b < bones.size() && v + 2 < vertices.size(); ++k) {
            int boneIndex = bones[b++];
            double vx = vertices[v], vy = vertices[v + 1], weight = vertices[v + 2];
            v += 3;
            // An unknown bone adds nothing, but both cursors have already moved past it, so the
            // following influences stay aligned.
            if (boneIndex < 0 || size_t(boneIndex) >= skeletonBones.size()) continue;
            Point p = skeletonBones[size_t(boneIndex)].localToWorld({vx, vy});
            wx += p.x * weight;
            wy += p.y * weight;
        }
        out[i * 2] = wx;
        out[i * 2 + 1] = wy;
    }
}

}  // namespace platform
