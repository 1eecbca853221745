#pragma once

#include <string>
#include <vector>

#include "assets/generator/Canvas.hpp"
#include "assets/generator/Manifest.hpp"

namespace assetgen {

/// Draws the stage backgrounds: style "scenery" with `part=` sky, far, near or ground (the
/// layers from the farthest to the nearest) and `motif=` meadow, desert, ice, volcano or night,
/// each stage recognisable at a glance. `c` and `c2` are the top and bottom colours. Every
/// picture tiles sideways: what leaves one edge comes back on the other, so two copies side by
/// side meet without a seam.
class SceneryArt {
  public:
    static bool knownStyle(const std::string& style) { return style == "scenery"; }
    static Canvas paint(const FrameSpec& spec, const FrameInstance& frame, std::vector<std::string>& errors);
};

}  // namespace assetgen
