/*
 * Holds a bitmap in memory and, on demand, a copy of it on the renderer. sdlTexture uploads the
 * surface on first use and again when the renderer changes; keeping the surface is what makes that
 * possible. Each copy is remembered with its renderer and that renderer's generation, and is
 * destroyed only while that pair is still alive.
 */
#include "platform/textures/TextureBase.hpp"

#include <SDL.h>

#include <atomic>

#include "platform/render/RenderContext.hpp"

namespace platform {

namespace {
std::atomic<long> gLiveBases{0};
}

// Takes ownership of the surface, which dispose frees.
TextureBase::TextureBase(SDL_Surface* surface, int width, int height)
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
        SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    if (mSurface) SDL_FreeSurface(mSurface);
    mSurface = nullptr;
}

// Drops only the renderer copy; with a surface present, the next sdlTexture call uploads it again.
void TextureBase::invalidate() {
    if (mTexture && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
}

SDL_Texture* TextureBase::sdlTexture(SDL_Renderer* renderer) {
    if (mDisposed || !renderer) return nullptr;
    std::uint64_t generation = RenderContext::generationOf(renderer);
    // The generation tells a new renderer from an old one that had the same address.
    if (mTexture && mTextureRenderer == renderer && mRendererGeneration == generation) return mTexture;
    if (mTexture && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    // A base holding only an adopted target has nothing to upload from.
    if (!mSurface) return nullptr;
    mTexture = SDL_CreateTextureFromSurface(renderer, mSurface);
    mTextureRenderer = renderer;
    mRendererGeneration = generation;
    if (mTexture) SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
    return mTexture;
}

void TextureBase::adoptRenderTarget(SDL_Texture* target, SDL_Renderer* renderer) {
    // Adopting the target already held must not destroy it.
    if (mTexture && mTexture != target && RenderContext::isAlive(mTextureRenderer, mRendererGeneration))
        SDL_DestroyTexture(mTexture);
    mTexture = target;
    mTextureRenderer = renderer;
    mRendererGeneration = RenderContext::generationOf(renderer);
}

}  // namespace platform
