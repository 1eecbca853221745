#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/Manifest.hpp"

namespace assetgen {

/// Synthesised placeholder sounds, 16-bit mono at 22050 Hz. Each effect's pitch and length are
/// drawn from its id, so no two ids sound alike; a music track is a short melody over a bass line
/// that loops without a seam.
class SoundSynth {
  public:
    static constexpr int kRate = 22050;

    static bool knownEffect(const std::string& kind);
    static bool knownMode(const std::string& mode);
    static std::vector<std::int16_t> effect(const SoundSpec& spec, std::vector<std::string>& errors);
    static std::vector<std::int16_t> music(const SoundSpec& spec, std::vector<std::string>& errors);
    static bool writeWav(const std::vector<std::int16_t>& samples, const std::filesystem::path& path,
                         std::vector<std::string>& errors);
};

}  // namespace assetgen
