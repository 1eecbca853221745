#pragma once

#include <filesystem>
#include <optional>

#include "window/WindowDriver.hpp"

namespace windowtest {

/// PNG files in and out of `Picture`s (opaque: alpha is dropped on reading).
struct PictureFile {
    static std::optional<Picture> read(const std::filesystem::path& png);
    static bool write(const Picture& picture, const std::filesystem::path& png);
};

}  // namespace windowtest
