/*
 * Keeps a picture in a memory surface that display objects can be drawn into. A draw renders the
 * object into a scratch target, reads the pixels back and blends them over the surface. The
 * surface stays the master copy, and every change to it ends in the base's invalidate, so that the
 * next use uploads it again.
 */
#include "platform/textures/RenderTexture.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/filters/FilterImage.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

namespace {
// Sizes below 1 become 1. If SDL cannot create the surface, the base is size-only, and clear, draw
// and pixelAt then find no surface and return early.
std::shared_ptr<TextureBase> makeBase(int width, int height) {
    int w = std::max(1, width), h = std::max(1, height);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) SDL_FillRect(surface, nullptr, 0);
    return std::make_shared<TextureBase>(native(surface), w, h);
}
}  // namespace

RenderTexture::RenderTexture(int width, int height)
    : Texture(makeBase(width, height),
              Rectangle{0, 0, double(std::max(1, width)), double(std::max(1, height))}, std::nullopt),
      mWidth(std::max(1, width)),
      mHeight(std::max(1, height)) {}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return std::make_shared<RenderTexture>(width, height);
}

// Overwrites rather than blends, so a colour with zero alpha empties the picture.
void RenderTexture::clear(std::uint32_t argb) {
    SDL_Surface* surface = base() ? sdl(base()->surface()) : nullptr;
    if (!surface) return;
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGBA(surface->format, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                             (argb >> 24) & 0xFF));
    base()->invalidate();
}

bool RenderTexture::draw(DisplayObject& object, double alpha, Painter* painter) {
    SDL_Surface* surface = base() ? sdl(base()->surface()) : nullptr;
    if (!surface) return false;
    if (!painter) {
        Framework* fw = Framework::current();
        if (!fw) {
            Log::warnOnce("render-texture-painter", "render texture: no framework to draw with");
            return false;
        }
        painter = &fw->painter();
    }
    NativeTexture target = mScratch.ensure(painter->renderer(), mWidth, mHeight);
    if (!target) return false;
    painter->beginOffscreen(target, mWidth, mHeight, Matrix::identity());
    painter->drawObject(object, alpha);
    // The pixels are read while the target is still the painter's offscreen one. The result is
    // checked only after endOffscreen, so a failed read still leaves offscreen drawing.
    bool read = OffscreenTexture::read(painter->renderer(), mWidth, mHeight, mPass);
    painter->endOffscreen();
    if (!read) return false;

    // The pass is premultiplied; the texture keeps straight alpha. New pixels go over the old.
    FilterImage pass{mWidth, mHeight, std::move(mPass), true};
    pass.unpremultiply();
    SDL_LockSurface(surface);
    for (int y = 0; y < mHeight; ++y) {
        // Rows are found through the pitch, since SDL may pad them beyond four bytes per pixel.
        auto* row = static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < mWidth; ++x) {
            const std::uint8_t* s = pass.at(x, y);
            std::uint8_t* d = row + x * 4;
            int sa = s[3];
            if (sa == 0) continue;
            // Nothing shows through an opaque source or lies under an empty destination, so the
            // source pixel is the exact result without rounding.
            if (sa == 255 || d[3] == 0) {
                std::copy(s, s + 4, d);
                continue;
            }
            // Source-over for straight alpha: colours are weighted by their coverage and divided
            // by the joint alpha. With colour 200 over 100, both at alpha 128, out is about 0.752,
            // which gives colour 167 and alpha 192. Since sa is above 0 here, the division is
            // never by zero.
            double as = sa / 255.0, ad = d[3] / 255.0;
            double out = as + ad * (1 - as);
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::lround((s[c] * as + d[c] * ad * (1 - as)) / out));
            d[3] = std::uint8_t(std::lround(out * 255));
        }
    }
    SDL_UnlockSurface(surface);
    // Hands the buffer back, so that the next draw can reuse its storage.
    mPass = std::move(pass.rgba);
    base()->invalidate();
    return true;
}

void RenderTexture::dispose() {
    mScratch.release();
    Texture::dispose();
}

// Repacks the R, G, B, A bytes as ARGB: 10 20 30 FF in hex reads as 0xFF102030. Zero stands for a
// point outside or a missing surface, as well as for an empty pixel.
std::uint32_t RenderTexture::pixelAt(int x, int y) const {
    SDL_Surface* surface = base() ? sdl(base()->surface()) : nullptr;
    if (!surface || x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

}  // namespace platform
