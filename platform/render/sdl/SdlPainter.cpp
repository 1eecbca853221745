/*
 * Draws rectangles, pictures and meshes through an SDL renderer, or writes pictures and meshes
 * straight into the frame's surface where that is possible. `clearFrame` opens a frame and picks
 * that surface; `drawDirectly` then decides for each draw whether it can be written there.
 * `drawTexture` tries a direct unscaled copy, then a kept scaled picture, then SDL's own copy, and
 * uses triangles for turned pictures. Each shortcut returns false when it has drawn nothing, so
 * the next one can take over. While an offscreen target is entered, drawing goes through SDL.
 */
#include "platform/render/sdl/SdlPainter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/PixelRuns.hpp"
#include "platform/render/RectCopy.hpp"
#include "platform/render/RenderContext.hpp"
#include "platform/render/TintPasses.hpp"
#include "platform/render/TriangleRaster.hpp"
#include "platform/render/sdl/ScaledCopyCache.hpp"
#include "platform/render/sdl/SdlDrawing.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/render/sdl/SdlNativeCanvas.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

using sdldrawing::channel;
using sdldrawing::keepQuarterTurnsTurned;
using sdldrawing::toSdl;
using sdldrawing::vertex;

namespace {

// Pixels are read and written as whole 32-bit values through a plain pointer, so a surface that
// must be locked first is turned down.
bool fourBytes(SDL_Surface* surface) {
    return surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface) && surface->pixels;
}

PixelImage pixelsOf(SDL_Surface* surface) {
    const SDL_PixelFormat& f = *surface->format;
    // Without alpha (a window's surface) the spare byte stands where alpha would.
    const int alphaShift = f.Amask ? f.Ashift : 24;
    return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch / 4,
            PixelLayout{f.Rshift, f.Gshift, f.Bshift, alphaShift}};
}

}  // namespace

SdlPainter::SdlPainter(NativeRenderer renderer, std::function<NativeSurface()> drawnSurface)
    : mRenderer(renderer), mSurfaceOfFrame(std::move(drawnSurface)) {
    RenderContext::registerRenderer(renderer);
    // Pixels are read back only when there is a frame surface to blend them onto. The member is
    // tested because the parameter has already been moved from.
    if (renderer) mScaled = std::make_unique<ScaledCopyCache>(sdl(renderer), bool(mSurfaceOfFrame));
}

SdlPainter::~SdlPainter() {
    // The scaled pictures are freed after this body, when the members are destroyed, so the SDL
    // renderer must still exist at that point.
    RenderContext::unregisterRenderer(mRenderer);
}

int SdlPainter::outputWidth() const {
    int w = 0, h = 0;
    // SDL reports the size of the current render target when one is set, so inside an offscreen
    // target this is that texture's size. On failure the result stays 0.
    SDL_GetRendererOutputSize(sdl(mRenderer), &w, &h);
    return w;
}

int SdlPainter::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl(mRenderer), &w, &h);
    return h;
}

void SdlPainter::clearFrame(const Rectangle& stage, std::uint32_t stageColor) {
    // Called before anything is drawn, so that a kept picture's mark covers exactly the draws
    // between two clears.
    if (mScaled) mScaled->endFrame();
    // The frame's surface, when it has four bytes a pixel (its layout is checked with each picture's).
    SDL_Surface* drawn = mSurfaceOfFrame ? sdl(mSurfaceOfFrame()) : nullptr;
    // Asked for anew each frame and left null when the surface does not suit, which sends the
    // whole frame through SDL.
    mDrawnSurface = drawn && fourBytes(drawn) ? native(drawn) : nullptr;
    SDL_SetRenderDrawBlendMode(sdl(mRenderer), SDL_BLENDMODE_NONE);
    // Black bars only where the stage leaves some of the output uncovered.
    const bool covered =
        stage.x <= 0 && stage.y <= 0 && stage.right() >= outputWidth() && stage.bottom() >= outputHeight();
    if (!covered) {
        SDL_SetRenderDrawColor(sdl(mRenderer), 0, 0, 0, 255);
        SDL_RenderClear(sdl(mRenderer));
    }
    SDL_SetRenderDrawColor(sdl(mRenderer), (stageColor >> 16) & 0xFF, (stageColor >> 8) & 0xFF,
                           stageColor & 0xFF, 255);
    SDL_FRect rect{float(stage.x), float(stage.y), float(stage.width), float(stage.height)};
    SDL_RenderFillRectF(sdl(mRenderer), &rect);
}

void SdlPainter::fillRect(const Rectangle& local, std::uint32_t color, double alpha) {
    if (alpha <= 0 || clipIsEmpty()) return;
    SDL_Color c{Uint8((color >> 16) & 0xFF), Uint8((color >> 8) & 0xFF), Uint8(color & 0xFF), channel(alpha)};
    countDraw();
    if (matrix().isAxisAligned()) {
        Rectangle r = matrix().transformRect(local);
        SDL_SetRenderDrawBlendMode(sdl(mRenderer), toSdl(blendMode()));
        SDL_SetRenderDrawColor(sdl(mRenderer), c.r, c.g, c.b, c.a);
        SDL_FRect rect{float(r.x), float(r.y), float(r.width), float(r.height)};
        SDL_RenderFillRectF(sdl(mRenderer), &rect);
        return;
    }
    // The corners run round the shape, so the two triangles share the diagonal from corner 0 to
    // corner 2 and do not overlap; an overlap would show as a darker or brighter patch at partial
    // alpha.
    SDL_Vertex v[4] = {vertex(matrix().transform(local.left(), local.top()), 0, 0, c),
                       vertex(matrix().transform(local.right(), local.top()), 0, 0, c),
                       vertex(matrix().transform(local.right(), local.bottom()), 0, 0, c),
                       vertex(matrix().transform(local.left(), local.bottom()), 0, 0, c)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(sdl(mRenderer), toSdl(blendMode()));
    SDL_RenderGeometry(sdl(mRenderer), nullptr, v, 4, indices, 6);
}

void SdlPainter::drawTexture(const Texture& texture, const Rectangle& local, std::uint32_t tint, double alpha,
                             bool smoothing) {
    if (alpha <= 0 || clipIsEmpty() || !texture.base()) return;
    SDL_Texture* tex = sdl(texture.base()->nativeTexture(mRenderer));
    if (!tex) return;
    // The picture's rectangle is `local`; the region's pixels sit inside it at the trim offset.
    double sx = texture.width() > 0 ? local.width / texture.width() : 1;
    double sy = texture.height() > 0 ? local.height / texture.height() : 1;
    const Rectangle& region = texture.region();
    // For a picture 100 wide drawn 200 wide the scale is 2: a region 40 wide with a trim offset of
    // 10 lands 20 to the right of `local.x` and is 80 wide.
    Rectangle dest{local.x + texture.trimOffsetX() * sx, local.y + texture.trimOffsetY() * sy,
                   region.width * sx, region.height * sy};
    Uint8 r = (tint >> 16) & 0xFF, g = (tint >> 8) & 0xFF, b = tint & 0xFF, a = channel(alpha);
    SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, toSdl(blendMode()));
    countDraw();
    if (matrix().isAxisAligned()) {
        // Two opposite corners are enough here. A mirroring matrix puts them in the wrong order:
        // scaling x by -1 takes 10 and 30 to -10 and -30, which are swapped to run from -30 to -10
        // and noted as a flip.
        Point p0 = matrix().transform(dest.left(), dest.top());
        Point p1 = matrix().transform(dest.right(), dest.bottom());
        int flip = SDL_FLIP_NONE;
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip |= SDL_FLIP_VERTICAL;
        }
        // Wholly off the output: SDL would still flip such a copy through a scratch picture.
        if (mPreviousTargets.empty() &&
            (p1.x <= 0 || p1.y <= 0 || p0.x >= outputWidth() || p0.y >= outputHeight()))
            return;
        // A mirrored copy is flipped through a scratch picture too, unless we fill it.
        if (flip == SDL_FLIP_NONE || !drawnSurface()) {
            SDL_Rect src{int(region.x), int(region.y), int(region.width), int(region.height)};
            SDL_FRect dst{float(p0.x), float(p0.y), float(p1.x - p0.x), float(p1.y - p0.y)};
            // Runs before the modulation is set because it takes the colour as an argument and
            // does not use the SDL texture.
            if (flip == SDL_FLIP_NONE && copyStraight(texture, src, dst, {r, g, b, a})) return;
            // Set for every draw, since the texture is shared and may still carry another draw's
            // tint, or the plain one left by scaling a copy.
            SDL_SetTextureColorMod(tex, r, g, b);
            SDL_SetTextureAlphaMod(tex, a);
            if (flip == SDL_FLIP_NONE && drawKeptScale(texture, tex, src, dst, {r, g, b, a}, smoothing))
                return;
            if (flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(sdl(mRenderer), tex, &src, &dst);
            else
                SDL_RenderCopyExF(sdl(mRenderer), tex, &src, &dst, 0, nullptr,
                                  static_cast<SDL_RendererFlip>(flip));
            return;
        }
    }
    // Turned or mirrored: the picture as two triangles.
    const float fr = r / 255.0f, fg = g / 255.0f, fb = b / 255.0f, fa = a / 255.0f;
    // Texture coordinates from 0 to 1 span the region, not the whole base picture. The corners are
    // not yet transformed; the matrix is applied further down and brings any mirroring with it, so
    // no flip is needed.
    const std::vector<MeshVertex> quad = {{dest.left(), dest.top(), 0, 0, fr, fg, fb, fa},
                                          {dest.right(), dest.top(), 1, 0, fr, fg, fb, fa},
                                          {dest.right(), dest.bottom(), 1, 1, fr, fg, fb, fa},
                                          {dest.left(), dest.bottom(), 0, 1, fr, fg, fb, fa}};
    static const std::vector<int> kQuadIndices = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, tex, quad, kQuadIndices, smoothing);
}

bool SdlPainter::copyStraight(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst,
                              SDL_Color color) {
    // The whole pixels SDL makes of the destination; only an unscaled copy.
    const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    // The casts drop fractions, so a destination 64.5 wide counts as unscaled for a 64 wide
    // source, while one 63.9 wide becomes 63 and is turned down.
    if (at.w != src.w || at.h != src.h) return false;
    DirectDraw direct;
    if (!drawDirectly(picturePixels(texture), direct)) return false;
    // The tint is packed with red on top: red 255, green 128 and blue 0 give 0xFF8000. Alpha
    // travels separately.
    RectCopy::draw(direct.to, direct.from, {src.x, src.y, src.w, src.h}, at.x, at.y, direct.blend,
                   std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | color.b, color.a,
                   direct.clip);
    return true;
}

bool SdlPainter::drawKeptScale(const Texture& texture, SDL_Texture* tex, const SDL_Rect& src,
                               const SDL_FRect& dst, SDL_Color color, bool smoothing) {
    if (!mScaled) return false;
    // The whole pixels SDL makes of the destination.
    const SDL_Rect at{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
    const SDL_Rect output{0, 0, outputWidth(), outputHeight()};
    // A copy that fits inside the output gains nothing from the cache, and one wholly outside it
    // must not cost a scaled picture that nobody sees.
    if (!mScaled->scalesThroughSurface(src, at) || !SDL_HasIntersection(&at, &output)) return false;
    SDL_Texture* scaled = mScaled->scaled(texture.base(), tex, src, at.w, at.h,
                                          smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (!scaled) return false;
    // Making the picture switched targets, which loses an offscreen target's clip.
    const Rectangle clip = clipBounds();
    applyClip(&clip);
    // Untinted and blended normally, the kept picture's runs go straight onto the drawn surface.
    const ScaledCopyCache::Pixels* kept = mScaled->pixelsOf(scaled);
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
    DirectDraw direct;
    // `drawDirectly` stands after the cheap tests because it flushes SDL's queue. If it succeeds
    // but the blend is additive, nothing has been written yet and the SDL copy below does the
    // drawing.
    if (kept && plain && drawDirectly(kept->surface, direct) &&
        direct.blend == TriangleRaster::Blend::NORMAL) {
        kept->runs->blend(direct.to, direct.from, at.x, at.y, direct.clip);
        return true;
    }
    SDL_SetTextureBlendMode(scaled, toSdl(blendMode()));
    SDL_SetTextureColorMod(scaled, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(scaled, color.a);
    SDL_RenderCopy(sdl(mRenderer), scaled, nullptr, &at);
    return true;
}

void SdlPainter::drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                          const std::vector<int>& indices, bool smoothing) {
    if (vertices.empty() || indices.empty() || clipIsEmpty() || !texture.base()) return;
    SDL_Texture* tex = sdl(texture.base()->nativeTexture(mRenderer));
    if (!tex) return;
    // Counted here and not in `drawTriangles`, which `drawTexture` also reaches after counting its
    // own draw.
    countDraw();
    drawTriangles(texture, tex, vertices, indices, smoothing);
}

void SdlPainter::drawTriangles(const Texture& texture, SDL_Texture* tex,
                               const std::vector<MeshVertex>& vertices, const std::vector<int>& indices,
                               bool smoothing) {
    if (fillTriangles(texture, vertices, indices, smoothing)) return;
    // SDL's vertex colours are bytes and stop at 1, so brightening beyond that takes further
    // passes. The direct fill above needs none, as it keeps the colours as floats.
    const int extra = TintPasses::extraPasses(vertices, blendMode());
    if (extra == 0) {
        putGeometry(texture, tex, vertices, indices, smoothing);
        return;
    }
    const BlendMode blend = blendMode();
    std::vector<MeshVertex> pass;
    // Pass 0 uses the caller's blend mode and the later ones add on top: with `extra` at 2 the
    // mesh is drawn three times, once blended and twice added. The mode is put back afterwards
    // because later draws read it.
    for (int k = 0; k <= extra; ++k) {
        TintPasses::passColours(vertices, k, pass);
        if (k == 1) setBlendMode(BlendMode::ADD);
        putGeometry(texture, tex, pass, indices, smoothing);
    }
    setBlendMode(blend);
}

bool SdlPainter::fillTriangles(const Texture& texture, const std::vector<MeshVertex>& vertices,
                               const std::vector<int>& indices, bool smoothing) {
    DirectDraw direct;
    if (!drawDirectly(picturePixels(texture), direct)) return false;
    const Rectangle& region = texture.region();
    mRasterVertices.clear();
    for (const MeshVertex& mv : vertices) {
        const Point p = matrix().transform(mv.x, mv.y);
        // The raster samples in source pixels, not in fractions: with a region at x 100 that is 50
        // wide, a `u` of 0.5 becomes 125. The vector is a member so that its memory is reused from
        // mesh to mesh.
        mRasterVertices.push_back({float(p.x), float(p.y), float(region.x + mv.u * region.width),
                                   float(region.y + mv.v * region.height), mv.r, mv.g, mv.b, mv.a});
    }
    TriangleRaster::draw(direct.to, direct.from, mRasterVertices.data(), int(mRasterVertices.size()),
                         indices.data(), int(indices.size()), direct.blend, smoothing, direct.clip);
    return true;
}

SDL_Surface* SdlPainter::drawnSurface() const {
    // Writing directly is right only while the frame itself is being drawn. The renderer is asked
    // as well, which catches a target that was set without `enterTarget`.
    if (!mDrawnSurface || !mPreviousTargets.empty() || SDL_GetRenderTarget(sdl(mRenderer))) return nullptr;
    return sdl(mDrawnSurface);
}

SDL_Surface* SdlPainter::picturePixels(const Texture& texture) {
    // The pixels in memory stand in for the texture only while both hold the same picture. Real
    // alpha is required because `pixelsOf` would otherwise pass off the spare byte as alpha.
    SDL_Surface* surface = texture.base()->surfaceIsCurrent() ? sdl(texture.base()->surface()) : nullptr;
    return surface && fourBytes(surface) && surface->format->Amask ? surface : nullptr;
}

// Prepares a direct draw without writing a pixel: on true, `out` holds both images, the blend and
// the clip, and the caller should draw at once. On false, `out` may be partly filled and must not
// be used.
bool SdlPainter::drawDirectly(SDL_Surface* source, DirectDraw& out) {
    SDL_Surface* target = drawnSurface();
    const SDL_BlendMode blend = toSdl(blendMode());
    // Tested in SDL's terms, so `SCREEN` passes as additive, while `MULTIPLY` and `NONE` are left
    // to SDL.
    if (!source || !target || (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_ADD)) return false;
    out.to = pixelsOf(target);
    out.from = pixelsOf(source);
    if (!TriangleRaster::fills(out.to.layout, out.from.layout)) return false;
    out.blend = blend == SDL_BLENDMODE_ADD ? TriangleRaster::Blend::ADD : TriangleRaster::Blend::NORMAL;
    out.clip = {0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(sdl(mRenderer))) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(sdl(mRenderer), &clip);
        // SDL gives a width and the raster wants an exclusive edge: x 10 with a width of 20 ends
        // at 30.
        out.clip = {clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
    }
    // What SDL still holds goes down first, under what we put down.
    SDL_RenderFlush(sdl(mRenderer));
    return true;
}

void SdlPainter::putGeometry(const Texture& texture, SDL_Texture* tex,
                             const std::vector<MeshVertex>& vertices, const std::vector<int>& indices,
                             bool smoothing) {
    double bw = texture.base()->width(), bh = texture.base()->height();
    const Rectangle& region = texture.region();
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const MeshVertex& mv : vertices) {
        SDL_Color c{channel(mv.r), channel(mv.g), channel(mv.b), channel(mv.a)};
        // SDL wants fractions of the whole base picture: in a base 200 wide, a region at x 100
        // that is 50 wide puts a `u` of 0.5 at 125 / 200 = 0.625.
        double u = (region.x + mv.u * region.width) / bw, v = (region.y + mv.v * region.height) / bh;
        out.push_back(vertex(matrix().transform(mv.x, mv.y), u, v, c));
    }
    SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, toSdl(blendMode()));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    // Has to work on the transformed corners, since a quarter turn made by the matrix shows only
    // there. It changes `out`, not the caller's vertices.
    keepQuarterTurnsTurned(out.data(), indices.data(), int(indices.size()));
    SDL_RenderGeometry(sdl(mRenderer), tex, out.data(), int(out.size()), indices.data(), int(indices.size()));
}

void SdlPainter::enterTarget(NativeTexture target) {
    // The entry is null when the output itself was current, so the stack's size, not its top,
    // tells whether an offscreen target is in use. Nested targets come back in reverse order.
    mPreviousTargets.push_back(native(SDL_GetRenderTarget(sdl(mRenderer))));
    SDL_SetRenderTarget(sdl(mRenderer), sdl(target));
    SDL_SetRenderDrawBlendMode(sdl(mRenderer), SDL_BLENDMODE_NONE);
    // Wiped to full transparency, so pixels left from an earlier use of the texture do not show
    // through.
    SDL_SetRenderDrawColor(sdl(mRenderer), 0, 0, 0, 0);
    SDL_RenderClear(sdl(mRenderer));
}

void SdlPainter::restoreTarget() {
    if (mPreviousTargets.empty()) return;
    SDL_SetRenderTarget(sdl(mRenderer), sdl(mPreviousTargets.back()));
    mPreviousTargets.pop_back();
}

void SdlPainter::drawPixels(NativeTexture texture, const Rectangle& source, const Rectangle& pixels,
                            double alpha) {
    if (!texture || alpha <= 0 || clipIsEmpty()) return;
    SDL_SetTextureBlendMode(sdl(texture), toSdl(blendMode()));
    SDL_SetTextureColorMod(sdl(texture), 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl(texture), channel(alpha));
    SDL_SetTextureScaleMode(sdl(texture), SDL_ScaleModeNearest);
    // Both rectangles are in pixels already and the matrix is not applied. The source is given
    // because an offscreen texture can be larger than the picture in it.
    SDL_Rect src{int(source.x), int(source.y), int(source.width), int(source.height)};
    SDL_FRect dst{float(pixels.x), float(pixels.y), float(pixels.width), float(pixels.height)};
    countDraw();
    SDL_RenderCopyF(sdl(mRenderer), sdl(texture), &src, &dst);
}

void SdlPainter::applyClip(const Rectangle* pixels) {
    // Null lifts the clip altogether, whereas an empty rectangle becomes a clip of zero size.
    if (!pixels) {
        SDL_RenderSetClipRect(sdl(mRenderer), nullptr);
        return;
    }
    const Rectangle& c = *pixels;
    int x0 = int(std::lround(c.left())), y0 = int(std::lround(c.top()));
    int x1 = int(std::lround(c.right())), y1 = int(std::lround(c.bottom()));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(sdl(mRenderer), &rect);
}

std::unique_ptr<NativeCanvas> SdlPainter::nativeCanvas() {
    if (!mRenderer) return nullptr;
    // The canvas lifts the renderer's clip until it is destroyed, so the painter should not draw
    // again before the caller lets go of it.
    return std::make_unique<SdlNativeCanvas>(sdl(mRenderer));
}

}  // namespace platform
