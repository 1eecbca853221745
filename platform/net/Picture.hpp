#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/textures/Texture.hpp"

namespace platform {

/// A decoded picture: RGBA bytes, row-major, 4 bytes a pixel, straight alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }

    /// Decodes a PNG; none for anything else, whatever SDL_image could read.
    static std::optional<Picture> decode(std::string_view bytes);
    /// Whether the bytes begin with the PNG signature.
    static bool isPng(std::string_view bytes);
    static std::optional<Picture> fromFile(const std::filesystem::path& file);
    /// The picture as PNG bytes; empty when it cannot be encoded.
    std::string encodePng() const;
    /// Writes the picture as a PNG, atomically; false when it cannot be written.
    bool savePng(const std::filesystem::path& file) const;
    /// A texture of the display framework holding these pixels.
    TexturePtr toTexture() const;
};

}  // namespace platform
