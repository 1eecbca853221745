/*
 * Saves a canvas as a PNG file by wrapping its RGBA bytes in a temporary SDL surface.
 */
#include "assets/generator/PngFile.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace assetgen {

bool writePng(const Canvas& canvas, const std::filesystem::path& path, std::string& error) {
    std::vector<std::uint8_t> pixels = canvas.toRgba8();
    // The surface borrows the pixels without copying, so the vector must outlive it. A row takes
    // four bytes per pixel: 400 for a width of 100.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), canvas.width(), canvas.height(),
                                                              32, canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = path.string() + ": " + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        error = path.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace assetgen
