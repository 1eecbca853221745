/*
 * Turns a posed skeleton into triangles, either to paint them or to measure them. Both uses share
 * one walk over the draw order, which reduces region and mesh attachments to the same form and
 * hands them to a callback. Painting collects pieces into a batch and sends it out when the
 * texture page or the blending changes, so the draw order is kept. The scratch positions and the
 * batch are members, so a callback must not start another walk or draw on the same renderer.
 */
#include "platform/skeleton/SkeletonRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/MeshAttachment.hpp"
#include "platform/skeleton/RegionAttachment.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

namespace {
// Two triangles that share the diagonal between corners 0 and 2.
const int kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
}  // namespace

// The positions given to `visit` point into buffers that the next piece of the same kind
// overwrites, so a visitor has to copy what it wants to keep.
void SkeletonRenderer::forEachPiece(const Skeleton& skeleton, bool meshes,
                                    const std::function<void(const Piece&)>& visit) {
    for (const Slot* slot : skeleton.drawOrder()) {
        const Attachment* attachment = slot->attachment();
        if (!attachment) continue;
        Piece piece;
        piece.slot = slot;
        if (attachment->type() == AttachmentType::REGION) {
            const auto& region = static_cast<const RegionAttachment&>(*attachment);
            region.computeWorldVertices(slot->bone(), mQuad);
            piece.picture = region.region() ? &*region.region() : nullptr;
            piece.color = &region.color;
            piece.positions = mQuad.data();
            piece.uvs = region.uvs().data();
            piece.vertexCount = 4;
            piece.indices = kQuadIndices;
            piece.indexCount = 6;
        } else if (attachment->type() == AttachmentType::MESH && meshes) {
            const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
            mesh.computeWorldVertices(slot->bone(), skeleton.bones(), mMeshPositions);
            // Positions and uvs are both flat pairs read with the same index: 4 vertices need 8 uv
            // values, and a shorter list would be read past its end.
            if (mesh.uvs().size() < mMeshPositions.size() || mesh.triangles.empty()) continue;
            piece.picture = mesh.region() ? &*mesh.region() : nullptr;
            piece.color = &mesh.color;
            piece.positions = mMeshPositions.data();
            piece.uvs = mesh.uvs().data();
            piece.vertexCount = mesh.vertexCount();
            piece.indices = mesh.triangles.data();
            piece.indexCount = int(mesh.triangles.size());
        } else {
            continue;
        }
        visit(piece);
    }
}

void SkeletonRenderer::draw(Painter& painter, const Skeleton& skeleton, double alpha, bool meshes) {
    const BlendMode objectBlend = painter.blendMode();
    const SkeletonColor& tint = skeleton.color();
    forEachPiece(skeleton, meshes, [&](const Piece& piece) {
        if (!piece.picture || !piece.picture->page) return;
        const SkeletonColor& slotColor = piece.slot->color;
        double r = tint.r * slotColor.r * piece.color->r;
        double g = tint.g * slotColor.g * piece.color->g;
        double b = tint.b * slotColor.b * piece.color->b;
        // Each stored alpha is clamped before multiplying, so a slot alpha of 2 over an attachment
        // alpha of 0.5 gives 0.5, not 1. The colour channels stay unclamped.
        double a = std::clamp(tint.a, 0.0, 1.0) * std::clamp(slotColor.a, 0.0, 1.0) *
                   std::clamp(piece.color->a, 0.0, 1.0) * alpha;
        if (a <= 0) return;
        // A slot with NORMAL blending takes the blending the painter had when the draw began.
        BlendMode blend =
            piece.slot->data().blendMode == BlendMode::NORMAL ? objectBlend : piece.slot->data().blendMode;
        const Texture* page = piece.picture->page.get();
        // The flush comes first because it still reads the old page and blending. With no batch
        // open the page is null, so the first piece always enters here.
        if (page != mBatchTexture || blend != mBatchBlend) {
            flush(painter);
            mBatchTexture = page;
            mBatchBlend = blend;
        }
        // Taken before the vertices are added, since a piece's indices count from its own first
        // vertex: a second quad has base 4, and 2, 3, 0 become 6, 7, 4.
        int base = int(mVertices.size());
        for (int i = 0; i < piece.vertexCount; ++i) {
            MeshVertex v;
            v.x = piece.positions[i * 2];
            v.y = -piece.positions[i * 2 + 1];
            v.u = piece.uvs[i * 2];
            v.v = piece.uvs[i * 2 + 1];
            v.r = float(r);
            v.g = float(g);
            v.b = float(b);
            v.a = float(a);
            mVertices.push_back(v);
        }
        for (int i = 0; i < piece.indexCount; ++i) mIndices.push_back(base + piece.indices[i]);
    });
    // No later piece pushes out the last batch, and flushing changes the painter's blending, so it
    // is restored afterwards.
    flush(painter);
    painter.setBlendMode(objectBlend);
}

void SkeletonRenderer::flush(Painter& painter) {
    if (!mVertices.empty() && mBatchTexture) {
        // The page stays alive through the attachments that hold it while the skeleton draws.
        const Texture& page = *mBatchTexture;
        painter.setBlendMode(mBatchBlend);
        painter.drawMesh(page, mVertices, mIndices);
    }
    mVertices.clear();
    mIndices.clear();
    mBatchTexture = nullptr;
}

bool SkeletonRenderer::bounds(const Skeleton& skeleton, bool meshes, const Matrix& toTarget, Rectangle& out) {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    forEachPiece(skeleton, meshes, [&](const Piece& piece) {
        for (int i = 0; i < piece.vertexCount; ++i) {
            Point p = toTarget.transform(piece.positions[i * 2], -piece.positions[i * 2 + 1]);
            // The first point seeds all four limits; starting from zero would stretch x values 5
            // to 9 into 0 to 9.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    });
    // Without any point `out` keeps its former value.
    if (any) out = {minX, minY, maxX - minX, maxY - minY};
    return any;
}

}  // namespace platform
