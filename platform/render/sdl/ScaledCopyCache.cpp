/*
 * Scales a picture once into a target texture of its own and hands the same texture back while the
 * request stays the same. `scaled` looks for a matching entry and makes one when there is none,
 * reading its pixels back if the cache keeps them; `pixelsOf` then finds those by the scaled
 * texture. `endFrame` has to run once a frame, since the marks set by `scaled` decide there which
 * entries live on.
 */
#include "platform/render/sdl/ScaledCopyCache.hpp"

#include "platform/render/PixelRuns.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

ScaledCopyCache::ScaledCopyCache(SDL_Renderer* renderer, bool keepPixels)
    : mRenderer(renderer), mKeepPixels(keepPixels) {}

ScaledCopyCache::Pixels::~Pixels() {
    if (surface) SDL_FreeSurface(surface);
}

ScaledCopyCache::~ScaledCopyCache() {
    // These textures belong to the renderer, so the cache has to be destroyed before the renderer
    // is.
    for (Entry& e : mEntries) SDL_DestroyTexture(e.scaled);
}

bool ScaledCopyCache::scalesThroughSurface(const SDL_Rect& src, const SDL_Rect& dst) const {
    if (src.w == dst.w && src.h == dst.h) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return dst.x < 0 || dst.y < 0 || dst.x + dst.w > w || dst.y + dst.h > h;
}

bool ScaledCopyCache::matches(const Entry& e, const TextureBase& base, SDL_Texture* texture,
                              const SDL_Rect& src, int width, int height, SDL_ScaleMode mode) const {
    // The lock guards against a new picture made at a dead one's address, and the upload count
    // against new pixels in the same texture.
    return e.source == texture && e.base.lock().get() == &base && e.upload == base.uploads() &&
           e.src.x == src.x && e.src.y == src.y && e.src.w == src.w && e.src.h == src.h && e.width == width &&
           e.height == height && e.mode == mode;
}

SDL_Texture* ScaledCopyCache::scaled(const std::shared_ptr<TextureBase>& base, SDL_Texture* texture,
                                     const SDL_Rect& src, int width, int height, SDL_ScaleMode mode) {
    if (!base || !base->surface() || !texture || width <= 0 || height <= 0) return nullptr;
    for (Entry& e : mEntries)
        if (matches(e, *base, texture, src, width, height, mode)) {
            e.used = true;
            return e.scaled;
        }
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* made = SDL_CreateTexture(mRenderer, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!made) return nullptr;
    // What SDL does with such a copy: the picture alone, unblended and unmodulated, scaled
    // into a surface of its own format.
    SDL_Texture* target = SDL_GetRenderTarget(mRenderer);
    SDL_SetRenderTarget(mRenderer, made);
    // Every null return comes before this point, so a caller that falls back to drawing the source
    // finds its blend mode and modulation as it set them. After a success they stay reset.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureScaleMode(texture, mode);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(mRenderer, texture, &src, &whole);
    // Reads the current target, so it must come before the old target is set back. Should it fail,
    // the entry is still kept, only without pixels.
    std::shared_ptr<const Pixels> pixels = mKeepPixels ? readBack(width, height) : nullptr;
    SDL_SetRenderTarget(mRenderer, target);
    mEntries.push_back({base, base->uploads(), texture, src, width, height, mode, made, pixels, true});
    return made;
}

std::shared_ptr<const ScaledCopyCache::Pixels> ScaledCopyCache::readBack(int width, int height) const {
    auto kept = std::make_shared<Pixels>();
    kept->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!kept->surface || SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                               kept->surface->pixels, kept->surface->pitch) != 0)
        return nullptr;
    // The pitch counts bytes and the stride counts pixels, hence the division by 4.
    const PixelImage image{static_cast<std::uint32_t*>(kept->surface->pixels), width, height,
                           kept->surface->pitch / 4, PixelLayout{}};
    kept->runs = std::make_unique<PixelRuns>(image);
    return kept;
}

const ScaledCopyCache::Pixels* ScaledCopyCache::pixelsOf(SDL_Texture* scaled) const {
    for (const Entry& e : mEntries)
        if (e.scaled == scaled) return e.pixels.get();
    return nullptr;
}

void ScaledCopyCache::endFrame() {
    std::vector<Entry> kept;
    for (Entry& e : mEntries) {
        // A mark lasts one frame: it is cleared here and must be set again by `scaled` before the
        // next call, or the texture is destroyed.
        if (e.used && !e.base.expired()) {
            e.used = false;
            kept.push_back(e);
        } else {
            SDL_DestroyTexture(e.scaled);
        }
    }
    mEntries = std::move(kept);
}

}  // namespace platform
