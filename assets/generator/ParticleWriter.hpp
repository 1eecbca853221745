#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/Manifest.hpp"

namespace assetgen {

/// Writes particle-designer emitter files (.pex): a preset ("sparkle", "rise", "burst", "snow",
/// "ice") with the line's values over it. A value is one number, "x,y" for the point fields or
/// "#rrggbbaa" for the colour fields.
class ParticleWriter {
  public:
    static bool knownPreset(const std::string& preset);
    /// The emitter XML, or "" with errors.
    static std::string pex(const ParticleSpec& spec, std::vector<std::string>& errors);
    static bool write(const ParticleSpec& spec, const std::filesystem::path& path,
                      std::vector<std::string>& errors);
};

}  // namespace assetgen
