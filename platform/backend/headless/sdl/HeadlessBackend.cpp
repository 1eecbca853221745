/*
 * Draws with SDL's software renderer straight into a 32-bit surface in memory, which the PNG
 * writer and the pixel reader read back. The constructor builds surface, renderer and painter in
 * that order, each on top of the one before, and the destructor takes them down in reverse.
 */
#include "platform/backend/headless/HeadlessBackend.hpp"

#include <SDL.h>

#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/render/sdl/SdlPainter.hpp"

namespace platform {

HeadlessBackend::HeadlessBackend(int width, int height) : mWidth(width), mHeight(height) {
    mSurface = native(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!sdl(mSurface))
        throw std::runtime_error(std::string("cannot create the headless surface: ") + SDL_GetError());
    mRenderer = native(SDL_CreateSoftwareRenderer(sdl(mSurface)));
    if (!sdl(mRenderer))
        throw std::runtime_error(std::string("cannot create the software renderer: ") + SDL_GetError());
    mPainter = std::make_unique<SdlPainter>(mRenderer, [surface = mSurface] { return surface; });
}

HeadlessBackend::~HeadlessBackend() {
    mPainter.reset();
    if (sdl(mRenderer)) SDL_DestroyRenderer(sdl(mRenderer));
    if (sdl(mSurface)) SDL_FreeSurface(sdl(mSurface));
}

void HeadlessBackend::pollInput(std::vector<InputEvent>& out) {
    out.insert(out.end(), mQueued.begin(), mQueued.end());
    mQueued.clear();
}

bool HeadlessBackend::writePng(const std::filesystem::path& path) {
    // The renderer may still hold batched draw calls; flushing puts them into the surface before
    // it is read.
    SDL_RenderFlush(sdl(mRenderer));
    return IMG_SavePNG(sdl(mSurface), path.string().c_str()) == 0;
}

unsigned HeadlessBackend::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    SDL_RenderFlush(sdl(mRenderer));
    // Rows are `pitch` bytes apart, which may exceed width * 4, so the row is found in bytes
    // first.
    const auto* row = static_cast<const unsigned char*>(sdl(mSurface)->pixels) + y * sdl(mSurface)->pitch;
    return reinterpret_cast<const Uint32*>(row)[x];
}

}  // namespace platform
