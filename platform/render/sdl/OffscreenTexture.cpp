/*
 * Holds one SDL texture that grows on demand and is reused between calls, either as a render
 * target or as a streaming texture filled from memory. `ensure` hands back the held texture while
 * it is big enough and its renderer lives, and otherwise replaces it. The texture is often larger
 * than asked for, so `upload` writes only its top left width by height pixels, while `read` takes
 * that area from the target the renderer has current.
 */
#include "platform/render/OffscreenTexture.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/base/Log.hpp"
#include "platform/render/RenderContext.hpp"
#include "platform/render/sdl/SdlHandles.hpp"

namespace platform {

namespace {
// Doubles from 64 until the size fits: 65 gives 128 and 300 gives 512, so small changes of size
// seldom need a new texture.
int grown(int size) {
    int s = 64;
    while (s < size) s *= 2;
    return s;
}
}  // namespace

OffscreenTexture::~OffscreenTexture() {
    release();
}

void OffscreenTexture::release() {
    // SDL frees a renderer's textures along with it, so the handle is destroyed only while its
    // renderer is alive.
    if (mTexture && RenderContext::isAlive(mRenderer, mGeneration)) SDL_DestroyTexture(sdl(mTexture));
    mTexture = nullptr;
    mRenderer = nullptr;
    mWidth = mHeight = 0;
}

NativeTexture OffscreenTexture::ensure(NativeRenderer renderer, int width, int height) {
    if (!renderer || width <= 0 || height <= 0) return nullptr;
    bool sameRenderer = mTexture && mRenderer == renderer && RenderContext::isAlive(mRenderer, mGeneration);
    if (sameRenderer && width <= mWidth && height <= mHeight) return mTexture;
    // Neither side shrinks on the same renderer: a 256 by 64 texture asked for 100 by 300 becomes
    // 256 by 512. The old size must be read before `release` zeroes it.
    int w = std::max(grown(width), sameRenderer ? mWidth : 0);
    int h = std::max(grown(height), sameRenderer ? mHeight : 0);
    release();
    int access = mKind == Kind::TARGET ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING;
    mTexture = native(SDL_CreateTexture(sdl(renderer), SDL_PIXELFORMAT_RGBA32, access, w, h));
    if (!mTexture) {
        Log::warnOnce("offscreen-texture",
                      std::string("cannot make an offscreen texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(sdl(mTexture), SDL_BLENDMODE_BLEND);
    mRenderer = renderer;
    mGeneration = RenderContext::generationOf(renderer);
    mWidth = w;
    mHeight = h;
    return mTexture;
}

bool OffscreenTexture::read(NativeRenderer renderer, int width, int height, std::vector<std::uint8_t>& rgba) {
    rgba.resize(size_t(width) * size_t(height) * 4);
    SDL_Rect rect{0, 0, width, height};
    return SDL_RenderReadPixels(sdl(renderer), &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

NativeTexture OffscreenTexture::upload(NativeRenderer renderer, int width, int height,
                                       const std::vector<std::uint8_t>& rgba) {
    NativeTexture texture = ensure(renderer, width, height);
    if (!texture) return nullptr;
    SDL_Rect rect{0, 0, width, height};
    if (SDL_UpdateTexture(sdl(texture), &rect, rgba.data(), width * 4) != 0) return nullptr;
    return texture;
}

}  // namespace platform
