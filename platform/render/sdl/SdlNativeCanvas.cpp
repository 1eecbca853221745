/*
 * Draws rectangles and pictures on an SDL renderer in output pixels, with a stack of nested clips.
 * The renderer's own clip is saved and lifted on construction and put back on destruction, so the
 * canvas should live only as long as its drawing. Pushing or popping a clip hands the innermost
 * one to SDL at once, and drawing is skipped while that one is empty.
 */
#include "platform/render/sdl/SdlNativeCanvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

namespace {

Uint8 byteOf(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

SdlNativeCanvas::SdlNativeCanvas(SDL_Renderer* renderer) : mRenderer(renderer) {
    // Both the rectangle and the flag are needed, because an empty rectangle could mean no clip or
    // a clip that hides everything.
    SDL_RenderGetClipRect(renderer, &mSavedClip);
    mHadClip = SDL_RenderIsClipEnabled(renderer);
    SDL_RenderSetClipRect(renderer, nullptr);
}

SdlNativeCanvas::~SdlNativeCanvas() {
    SDL_RenderSetClipRect(mRenderer, mHadClip ? &mSavedClip : nullptr);
}

void SdlNativeCanvas::fillRect(const Rectangle& p, std::uint32_t rgb, double alpha) {
    if (alpha <= 0 || clippedAway()) return;
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(mRenderer, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, byteOf(alpha));
    SDL_FRect r{float(p.x), float(p.y), float(p.width), float(p.height)};
    SDL_RenderFillRectF(mRenderer, &r);
}

void SdlNativeCanvas::drawTexture(const Texture& texture, const Rectangle& p, double alpha, bool smoothing) {
    if (alpha <= 0 || clippedAway() || !texture.base()) return;
    SDL_Texture* tex = sdl(texture.base()->nativeTexture(native(mRenderer)));
    if (!tex) return;
    const Rectangle& region = texture.region();
    // A 100 wide picture drawn 50 wide scales by 0.5, so a trim offset of 10 becomes 5. A picture
    // without width keeps a scale of 1 and avoids dividing by zero.
    double sx = texture.width() > 0 ? p.width / texture.width() : 1;
    double sy = texture.height() > 0 ? p.height / texture.height() : 1;
    SDL_Rect src{int(region.x), int(region.y), int(region.width), int(region.height)};
    SDL_FRect dst{float(p.x + texture.trimOffsetX() * sx), float(p.y + texture.trimOffsetY() * sy),
                  float(region.width * sx), float(region.height * sy)};
    SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, byteOf(alpha));
    SDL_RenderCopyF(mRenderer, tex, &src, &dst);
}

void SdlNativeCanvas::pushClip(const Rectangle& p) {
    // Each entry is already cut by those below it, so the top alone is the clip in force.
    Rectangle next = mClips.empty() ? p : mClips.back().intersection(p);
    mClips.push_back(next);
    apply();
}

void SdlNativeCanvas::popClip() {
    if (!mClips.empty()) mClips.pop_back();
    apply();
}

void SdlNativeCanvas::apply() {
    if (mClips.empty()) {
        SDL_RenderSetClipRect(mRenderer, nullptr);
        return;
    }
    const Rectangle& c = mClips.back();
    // The edges are rounded, not the width, so clips that share an edge meet without a gap: 0.6 to
    // 10.4 becomes 1 to 10, which is 9 wide.
    int x0 = int(std::lround(c.left())), y0 = int(std::lround(c.top()));
    SDL_Rect r{x0, y0, std::max(0, int(std::lround(c.right())) - x0),
               std::max(0, int(std::lround(c.bottom())) - y0)};
    SDL_RenderSetClipRect(mRenderer, &r);
}

}  // namespace platform
