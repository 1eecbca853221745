/*
 * Builds textures as views on a shared pixel base: from an image file, raw bytes, a single colour,
 * a bare size or a region of another texture. Pixels reach a base in RGBA32 layout, and the base
 * then owns the surface. Regions are kept in the base's coordinates, and disposing one view
 * disposes the base for all views that share it.
 */
#include "platform/textures/Texture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

namespace {
// Consumes its argument: the loaded surface is freed even when the conversion fails, so the caller
// has only the result to look after.
SDL_Surface* toRgba(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return converted;
}
}  // namespace

Texture::Texture(std::shared_ptr<TextureBase> base, Rectangle region, std::optional<Rectangle> frame)
    : mBase(std::move(base)), mRegion(region), mFrame(frame) {}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& path) {
    SDL_Surface* surface = toRgba(IMG_Load(path.string().c_str()));
    if (!surface) return nullptr;
    auto base = std::make_shared<TextureBase>(native(surface), surface->w, surface->h);
    return std::make_shared<Texture>(base, Rectangle{0, 0, double(surface->w), double(surface->h)},
                                     std::nullopt);
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A 2 by 3 picture needs 24 bytes. A longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    // Copied row by row because the source is tightly packed while the surface's pitch may be
    // larger.
    for (int row = 0; row < height; ++row)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + row * surface->pitch,
                    rgba.data() + row * width * 4, size_t(width) * 4);
    auto base = std::make_shared<TextureBase>(native(surface), width, height);
    return std::make_shared<Texture>(base, Rectangle{0, 0, double(width), double(height)}, std::nullopt);
}

std::shared_ptr<Texture> Texture::solid(int width, int height, std::uint32_t argb) {
    std::vector<std::uint8_t> rgba(size_t(width) * size_t(height) * 4);
    // Spreads ARGB into R, G, B, A byte order: 0xFF336699 becomes 33 66 99 FF.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = (argb >> 16) & 0xFF;
        rgba[i + 1] = (argb >> 8) & 0xFF;
        rgba[i + 2] = argb & 0xFF;
        rgba[i + 3] = (argb >> 24) & 0xFF;
    }
    return fromPixels(width, height, rgba);
}

std::shared_ptr<Texture> Texture::sizeOnly(int width, int height) {
    auto base = std::make_shared<TextureBase>(nullptr, width, height);
    return std::make_shared<Texture>(base, Rectangle{0, 0, double(width), double(height)}, std::nullopt);
}

std::shared_ptr<Texture> Texture::fromTexture(const std::shared_ptr<Texture>& parent, const Rectangle& region,
                                              std::optional<Rectangle> frame) {
    if (!parent) return nullptr;
    // Adding the parent's origin keeps nested regions absolute: a region at (5, 5) in a parent at
    // (10, 20) lies at (15, 25) in the base. No chain of parents has to be walked or kept alive.
    Rectangle absolute{parent->mRegion.x + region.x, parent->mRegion.y + region.y, region.width,
                       region.height};
    return std::make_shared<Texture>(parent->mBase, absolute, frame);
}

void Texture::dispose() {
    if (mBase) mBase->dispose();
}

bool Texture::disposed() const {
    return !mBase || mBase->disposed();
}

}  // namespace platform
