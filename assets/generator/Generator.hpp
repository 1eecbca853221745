#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

/// What one run made and what went wrong.
struct GenerateReport {
    std::vector<std::string> errors;
    int files = 0;
    bool ok() const { return errors.empty(); }
};

/// Turns the manifest folder into the placeholder asset set: atlases/ (texture atlases, PNG and
/// XML), skeletons/ (JSON, atlas text, PNG), particles/ (.pex), sounds/ (WAV), images/ (PNG) and
/// index.json, which maps every asset key to its file relative to the output folder (fonts to
/// their absolute paths), with "sounds" {id: file} and "fonts" {family: path}. The same manifest
/// always gives the same bytes.
class Generator {
  public:
    static GenerateReport run(const std::filesystem::path& manifestDir, const std::filesystem::path& outDir);
};

}  // namespace assetgen
