/*
 * Owns a surface and the renderer texture made from it on demand. That texture is remembered with
 * its renderer and the renderer's generation, and is destroyed only while RenderContext reports
 * the pair alive; otherwise the pointer is just dropped.
 */
#include "platform/textures/TextureBase.hpp"

#include <SDL.h>

#include <atomic>

#include "platform/render/RenderContext.hpp"
#include "platform/render/sdl/SdlHandles.hpp"

namespace platform {

namespace {
std::atomic<long> gLiveBases{0};
}

TextureBase::TextureBase(NativeSurface surface, int width, int height)
    : mSurface(surface), mWidth(width), mHeight(height) {
    ++gLiveBases;
}

TextureBase::~TextureBase() {
    dispose();
    --gLiveBases;
}

long TextureBase::liveCount() {
    return gLiveBases.load();
}

void TextureBase::dispose() {
    if (mDisposed) return;
    mDisposed = true;
    // A renderer copy belongs to a renderer that may already be gone.
    if (mTexture && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(sdl(mTexture));
    mTexture = nullptr;
    if (mSurface) SDL_FreeSurface(sdl(mSurface));
    mSurface = nullptr;
}

// The surface stays, so the next nativeTexture call finds no copy and makes a new one from it.
void TextureBase::invalidate() {
    if (mTexture && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(sdl(mTexture));
    mTexture = nullptr;
}

NativeTexture TextureBase::nativeTexture(NativeRenderer renderer) {
    if (mDisposed || !renderer) return nullptr;
    std::uint64_t generation = RenderContext::generationOf(renderer);
    // The pointer alone is not enough, because a new renderer can get the address of a destroyed
    // one; the generation tells them apart.
    if (mTexture && mTextureRenderer == renderer && mRendererGeneration == generation) return mTexture;
    if (mTexture && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(sdl(mTexture));
    mTexture = nullptr;
    if (!mSurface) return nullptr;
    mAdopted = false;
    mTexture = native(SDL_CreateTextureFromSurface(sdl(renderer), sdl(mSurface)));
    ++mUploads;
    mTextureRenderer = renderer;
    mRendererGeneration = generation;
    if (mTexture) SDL_SetTextureBlendMode(sdl(mTexture), SDL_BLENDMODE_BLEND);
    return mTexture;
}

void TextureBase::adoptRenderTarget(NativeTexture target, NativeRenderer renderer) {
    // Adopting the texture already held must not destroy it, yet it still counts as an upload
    // below. From here on this base destroys the target itself.
    if (mTexture && mTexture != target && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(sdl(mTexture));
    mTexture = target;
    mAdopted = true;
    ++mUploads;
    mTextureRenderer = renderer;
    mRendererGeneration = RenderContext::generationOf(renderer);
}

}  // namespace platform
