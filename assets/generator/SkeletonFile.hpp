#pragma once

#include <string>

#include "assets/generator/Color.hpp"
#include "platform/skeleton/Curve.hpp"
#include "platform/skeleton/SkeletonColor.hpp"
#include "platform/skeleton/SkeletonJsonWriter.hpp"

namespace assetgen {

/// The generator's habits on top of the runtime's skeleton writer: rig keys ease in and out,
/// colours come from the generator's own, and the written file keeps four decimals and a hash
/// of its content, so the same rig always gives the same short file.
class SkeletonFile {
  public:
    /// The curve of a rig's key unless the motion asks for another one.
    static platform::Curve ease() { return platform::Curve::bezier(0.25, 0, 0.75, 1); }
    static platform::SkeletonColor color(const Color& c) { return {c.r, c.g, c.b, c.a}; }

    /// The file's text: the writer's JSON with every number rounded to four decimals (whole
    /// numbers without a fraction, never "-0") and the header's hash naming that content.
    static std::string text(const platform::SkeletonJsonWriter& writer);
};

}  // namespace assetgen
