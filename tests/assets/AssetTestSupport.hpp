#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace assettest {

namespace fs = std::filesystem;

/// The folder the build generated.
inline fs::path generatedDir() {
    return fs::path(DINO_ASSETS_DIR);
}
inline fs::path manifestDir() {
    return fs::path(DINO_SOURCE_DIR) / "assets" / "manifest";
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const nlohmann::json& index() {
    static const nlohmann::json parsed = nlohmann::json::parse(readFile(generatedDir() / "index.json"));
    return parsed;
}

/// A fresh folder removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        mPath = fs::temp_directory_path() / ("dino_assets_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return mPath; }

  private:
    fs::path mPath;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// A PNG as RGBA32 pixels; null when it does not load.
inline SurfacePtr loadPng(const fs::path& path) {
    SDL_Surface* raw = IMG_Load(path.string().c_str());
    if (!raw) return {nullptr, SDL_FreeSurface};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return {rgba, SDL_FreeSurface};
}

inline std::uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    return row[x * 4 + 3];
}

}  // namespace assettest
