#pragma once

#include <vector>

#include "platform/render/Painter.hpp"

namespace platform {

/// Mesh colours above 1 (a flash) cannot be multiplied into a picture by a blending that stops
/// at 1, so where a painter can only blend, such a mesh goes down in passes: once with its
/// colours clamped, then again additively, pass k adding the picture times the part of each
/// colour between k and k+1. The sum is picture x colour, clamped, as a multiplying shader
/// gives, for colours up to 1 + `MAX_PASSES`: 10,10,10 burns every part that is not black to
/// white, 1,20,50 keeps red and drives green and blue up into an icy cyan-blue.
class TintPasses {
  public:
    static constexpr int MAX_PASSES = 9;

    /// The additive passes after the first that the vertices need (none when no colour is
    /// above 1, or when multiplying, which brightens nothing).
    static int extraPasses(const std::vector<MeshVertex>& vertices, BlendMode blend);
    /// The vertices with the colours of pass `pass` (0: the first, clamped to 1).
    static void passColours(const std::vector<MeshVertex>& vertices, int pass, std::vector<MeshVertex>& out);
};

}  // namespace platform
