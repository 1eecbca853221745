#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

class Skeleton;
class Slot;
struct AttachmentRegion;
struct SkeletonColor;

/// Draws a posed skeleton (world transforms current) as textured triangles: every slot in draw
/// order shows its region attachment as a quad, and its mesh attachment when meshes are on.
/// Colour = skeleton tint x slot colour x attachment colour. Consecutive pieces on one page
/// with one blending go out as one mesh.
///
/// Tint channels above 1 (a hit flash, a freeze) go to the painter as they are: it multiplies
/// them in and clamps, so 10,10,10 burns every part that is not black to white and 1,20,50
/// keeps red and drives green and blue up into an icy cyan-blue.
/// The skeleton is y-up; the display is y-down, so skeleton (x, y) draws at (x, -y).
class SkeletonRenderer {
  public:
    void draw(Painter& painter, const Skeleton& skeleton, double alpha, bool meshes);

    /// The bounds of every drawn piece after `toTarget` (applied to display coordinates);
    /// false when nothing would draw.
    bool bounds(const Skeleton& skeleton, bool meshes, const Matrix& toTarget, Rectangle& out);

    /// One attachment as triangles in skeleton space (y up).
    struct Piece {
        const Slot* slot = nullptr;
        const AttachmentRegion* picture = nullptr;
        const SkeletonColor* color = nullptr;
        const double* positions = nullptr;
        const double* uvs = nullptr;
        int vertexCount = 0;
        const int* indices = nullptr;
        int indexCount = 0;
    };
    void forEachPiece(const Skeleton& skeleton, bool meshes, const std::function<void(const Piece&)>& visit);

  private:
    void flush(Painter& painter);

    std::array<double, 8> mQuad{};
    std::vector<double> mMeshPositions;
    // The batch being built.
    const Texture* mBatchTexture = nullptr;
    BlendMode mBatchBlend = BlendMode::NORMAL;
    std::vector<MeshVertex> mVertices;
    std::vector<int> mIndices;
};

}  // namespace platform
