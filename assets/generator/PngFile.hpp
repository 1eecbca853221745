#pragma once

#include <filesystem>
#include <string>

#include "assets/generator/Canvas.hpp"

namespace assetgen {

/// Writes the canvas as an RGBA PNG. False with a message when the file cannot be written.
bool writePng(const Canvas& canvas, const std::filesystem::path& path, std::string& error);

}  // namespace assetgen
