/*
 * Converts pictures between PNG bytes and tightly packed RGBA pixels, with SDL surfaces as the
 * step between. Reading goes from file to bytes to a signature check, then through SDL_image and
 * fromSurface, which yields the plain pixel vector. Writing wraps that vector in a surface and
 * lets SDL_image write into a string through a custom SDL_RWops, and savePng stores the string.
 * Failures come back as nullopt, an empty string, false or a null texture.
 */
#include "platform/net/Picture.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "platform/runtime/AppStorage.hpp"

namespace platform {

namespace {

// Takes ownership of the loaded surface and frees it whether or not the conversion works, so the
// caller must not touch it again. RGBA32 means the bytes lie in the order R, G, B, A on any
// endianness.
std::optional<Picture> fromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Picture picture;
    picture.width = rgba->w;
    picture.height = rgba->h;
    picture.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because a surface's pitch may include padding: at width 3 a row
    // holds 12 bytes of pixels, though the pitch could be 16.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(
            picture.rgba.data() + static_cast<std::size_t>(row) * rgba->w * 4,
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
            static_cast<std::size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    if (picture.empty()) return std::nullopt;
    return picture;
}

// SDL writes through a growable buffer; the PNG is then saved like any other file.
struct Growable {
    std::string bytes;
};

size_t growWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* g = static_cast<Growable*>(ops->hidden.unknown.data1);
    g->bytes.append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not the number of bytes.
    return count;
}

Sint64 growSize(SDL_RWops* ops) {
    return static_cast<Sint64>(static_cast<Growable*>(ops->hidden.unknown.data1)->bytes.size());
}
// The buffer can just be appended to, so a seek moves nothing and reports the end.
Sint64 growSeek(SDL_RWops* ops, Sint64, int) {
    return growSize(ops);
}
size_t growRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int growClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

}  // namespace

bool Picture::isPng(std::string_view bytes) {
    static constexpr std::string_view SIGNATURE("\x89PNG\r\n\x1a\n", 8);
    // substr clamps to the input's length, so input shorter than the signature compares unequal
    // instead of reading past its end.
    return bytes.substr(0, SIGNATURE.size()) == SIGNATURE;
}

std::optional<Picture> Picture::decode(std::string_view bytes) {
    // Only the PNG reader sees these bytes: SDL_image's guessing loader would hand anything
    // else to every reader it has, the system's SVG one included.
    if (!isPng(bytes)) return std::nullopt;
    SDL_RWops* ops = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!ops) return std::nullopt;
    SDL_Surface* loaded = IMG_LoadPNG_RW(ops);
    // IMG_LoadPNG_RW leaves the stream open, so it is closed here. The surface has its own pixels
    // and does not need the stream any more.
    SDL_RWclose(ops);
    return fromSurface(loaded);
}

std::optional<Picture> Picture::fromFile(const std::filesystem::path& file) {
    std::string bytes;
    if (!AppStorage::readAll(file, bytes)) return std::nullopt;
    return decode(bytes);
}

std::string Picture::encodePng() const {
    // SDL trusts the given width, height and pitch, so a vector of the wrong size would be read
    // out of bounds. A 2 by 2 picture must hold exactly 16 bytes.
    if (empty() || rgba.size() != static_cast<std::size_t>(width) * height * 4) return {};
    // The surface borrows the pixels without copying, so rgba must stay unchanged until the
    // surface is freed. SDL does not free borrowed pixels.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return {};
    Growable out;
    SDL_RWops* ops = SDL_AllocRW();
    if (!ops) {
        SDL_FreeSurface(surface);
        return {};
    }
    ops->size = growSize;
    ops->seek = growSeek;
    ops->read = growRead;
    ops->write = growWrite;
    ops->close = growClose;
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->hidden.unknown.data1 = &out;
    // The final 1 hands over the stream, which SDL_image closes through growClose; freeing ops
    // here as well would be a double free.
    int result = IMG_SavePNG_RW(surface, ops, 1);
    SDL_FreeSurface(surface);
    return result == 0 ? std::move(out.bytes) : std::string();
}

bool Picture::savePng(const std::filesystem::path& file) const {
    std::string png = encodePng();
    // A failed encode stops before the write, so a file already there is left alone.
    return !png.empty() && AppStorage::writeAtomically(file, png);
}

TexturePtr Picture::toTexture() const {
    if (empty()) return nullptr;
    return Texture::fromPixels(width, height, rgba);
}

}  // namespace platform
