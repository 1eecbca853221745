/*
 * Splits colours above 1 into slices of at most 1, with extraPasses giving how many follow the
 * first and passColours cutting each one.
 */
#include "platform/render/TintPasses.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

int TintPasses::extraPasses(const std::vector<MeshVertex>& vertices, BlendMode blend) {
    if (blend == BlendMode::MULTIPLY) return 0;
    float brightest = 0;
    for (const MeshVertex& v : vertices) brightest = std::max({brightest, v.r, v.g, v.b});
    if (!(brightest > 1)) return 0;
    // A brightest colour of 2.5 gives 3 - 1 = 2 extra passes, carrying 1, 1 and 0.5 in turn.
    return std::min(MAX_PASSES, int(std::ceil(brightest)) - 1);
}

void TintPasses::passColours(const std::vector<MeshVertex>& vertices, int pass,
                             std::vector<MeshVertex>& out) {
    out = vertices;
    const float floor = float(pass);
    for (MeshVertex& v : out) {
        v.r = std::clamp(v.r - floor, 0.0f, 1.0f);
        v.g = std::clamp(v.g - floor, 0.0f, 1.0f);
        v.b = std::clamp(v.b - floor, 0.0f, 1.0f);
    }
}

}  // namespace platform
