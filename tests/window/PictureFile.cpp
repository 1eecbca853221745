/*
 * Converts between PNG files and `Picture`s through SDL surfaces. Both directions copy row by row,
 * because a surface may pad its rows while a `Picture` is packed, and both free their surfaces
 * before returning.
 */
#include "window/PictureFile.hpp"

#include <SDL.h>

#include <SDL_image.h>

namespace windowtest {

std::optional<Picture> PictureFile::read(const std::filesystem::path& png) {
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    if (!loaded) return std::nullopt;
    // A PNG may load with a palette or as 24 bits; converting makes each pixel the 32-bit word the
    // loop below reads.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;
    Picture picture;
    picture.width = argb->w;
    picture.height = argb->h;
    picture.pixels.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // The pitch counts bytes and may exceed four times the width, so the row is found with a
        // char pointer before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(argb->pixels) +
                                                                 std::ptrdiff_t(y) * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            picture.pixels[std::size_t(y) * std::size_t(argb->w) + std::size_t(x)] = row[x] & 0xFFFFFF;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return picture;
}

bool PictureFile::write(const Picture& picture, const std::filesystem::path& png) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_LockSurface(surface);
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<char*>(surface->pixels) +
                                                     std::ptrdiff_t(y) * surface->pitch);
        // Alpha is set to full here, because `read` leaves the top byte zero and such pixels would
        // be saved as transparent.
        for (int x = 0; x < picture.width; ++x)
            row[x] =
                0xFF000000u | picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
    }
    SDL_UnlockSurface(surface);
    const bool ok = IMG_SavePNG(surface, png.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace windowtest
