#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "assets/generator/Canvas.hpp"
#include "assets/generator/FrameArt.hpp"
#include "assets/generator/Manifest.hpp"

namespace assetgen {

/// A frame as placed on its page. A trimmed frame keeps only its ink; (frameX, frameY) is where
/// the untrimmed picture starts relative to the region, as the XML atlas format writes it.
struct PlacedFrame {
    std::string name;
    IntRect region;
    bool trimmed = false;
    int frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
};

struct NamedPicture {
    std::string name;
    Canvas canvas;
};

/// Writes the display framework's texture atlases (PNG plus XML frame list) and the skeleton
/// runtime's atlases (PNG plus atlas text), each on a single page of at most 2048 x 2048.
class AtlasWriter {
  public:
    /// Draws every frame of the atlas and writes <Name><N>.png and <Name><N>.xml into dir.
    static bool writeTextureAtlas(const AtlasSpec& atlas, FrameArt& art, const std::filesystem::path& dir,
                                  std::vector<std::string>& errors,
                                  std::vector<PlacedFrame>* placed = nullptr);
    /// Writes <base>.png and <base>.atlas with one region per picture, in the order given.
    static bool writeSkeletonAtlas(const std::string& base, const std::vector<NamedPicture>& pictures,
                                   const std::filesystem::path& dir, std::vector<std::string>& errors);
};

}  // namespace assetgen
