#include "platform/render/Painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/display/DisplayObject.hpp"
#include "platform/filters/FragmentFilter.hpp"
#include "platform/render/RenderContext.hpp"
#include "platform/render/SdlHandles.hpp"
#include "platform/render/SdlNativeCanvas.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"

namespace platform {

namespace {

SDL_BlendMode toSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::ADD:
        case BlendMode::SCREEN:
            return SDL_BLENDMODE_ADD;
        case BlendMode::MULTIPLY:
            return SDL_BLENDMODE_MOD;
        case BlendMode::NONE:
            return SDL_BLENDMODE_NONE;
        default:
            return SDL_BLENDMODE_BLEND;
    }
}

Uint8 channel(double v) {
    return static_cast<Uint8>(std::clamp(std::lround(v * 255.0), 0L, 255L));
}

SDL_Vertex vertex(const Point& p, double u, double v, SDL_Color c) {
    return SDL_Vertex{{float(p.x), float(p.y)}, c, {float(u), float(v)}};
}

// SDL's software renderer copies two triangles that make an upright one-colour rectangle as a
// plain picture, taking only flips from the texture coordinates. A picture turned by a quarter
// (a skeleton bone at -90 degrees) would come out unturned, so such triangles get one corner
// moved by the smallest float step: invisible, but no longer an exact rectangle.
void keepQuarterTurnsTurned(std::vector<SDL_Vertex>& v, const int* indices, int count) {
    for (int i = 0; i + 2 < count; i += 3) {
        const SDL_Vertex& a = v[size_t(indices[i])];
        const SDL_Vertex& b = v[size_t(indices[i + 1])];
        const SDL_Vertex& c = v[size_t(indices[i + 2])];
        double ex1 = b.position.x - a.position.x, ey1 = b.position.y - a.position.y;
        double ex2 = c.position.x - a.position.x, ey2 = c.position.y - a.position.y;
        double det = ex1 * ey2 - ey1 * ex2;
        if (det == 0) continue;
        double du1 = b.tex_coord.x - a.tex_coord.x, dv1 = b.tex_coord.y - a.tex_coord.y;
        double du2 = c.tex_coord.x - a.tex_coord.x, dv2 = c.tex_coord.y - a.tex_coord.y;
        double dudx = (du1 * ey2 - du2 * ey1) / det, dudy = (du2 * ex1 - du1 * ex2) / det;
        double dvdx = (dv1 * ey2 - dv2 * ey1) / det, dvdy = (dv2 * ex1 - dv1 * ex2) / det;
        // Texture x running along the screen's y (and texture y along x): a quarter turn.
        if (std::abs(dudx) + std::abs(dvdy) < std::abs(dudy) + std::abs(dvdx)) {
            float& x = v[size_t(indices[i])].position.x;
            x = std::nextafter(x, std::numeric_limits<float>::infinity());
        }
    }
}

}  // namespace

Painter::Painter(NativeRenderer renderer) : mRenderer(renderer) {
    RenderContext::registerRenderer(renderer);
}

Painter::~Painter() {
    RenderContext::unregisterRenderer(mRenderer);
}

void Painter::beginFrame(int stageWidth, int stageHeight, std::uint32_t stageColor) {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(sdl(mRenderer), &outW, &outH);
    double scale = std::min(double(outW) / stageWidth, double(outH) / stageHeight);
    double offX = std::floor((outW - stageWidth * scale) / 2);
    double offY = std::floor((outH - stageHeight * scale) / 2);
    mStageToPixels = {scale, 0, 0, scale, offX, offY};
    mViewport = {offX, offY, stageWidth * scale, stageHeight * scale};
    mMatrix = mStageToPixels;
    mBlendMode = BlendMode::NORMAL;
    mClips.clear();
    mDrawCount = 0;
    SDL_RenderSetClipRect(sdl(mRenderer), nullptr);
    SDL_SetRenderDrawBlendMode(sdl(mRenderer), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(mRenderer), 0, 0, 0, 255);
    SDL_RenderClear(sdl(mRenderer));
    SDL_SetRenderDrawColor(sdl(mRenderer), (stageColor >> 16) & 0xFF, (stageColor >> 8) & 0xFF,
                           stageColor & 0xFF, 255);
    SDL_FRect stage{float(offX), float(offY), float(stageWidth * scale), float(stageHeight * scale)};
    SDL_RenderFillRectF(sdl(mRenderer), &stage);
    // Nothing is drawn into the letterbox bars.
    mClips.push_back(mViewport);
    applyClip();
}

void Painter::drawObject(DisplayObject& object, double parentAlpha) {
    if (clipIsEmpty()) return;
    Matrix savedMatrix = mMatrix;
    BlendMode savedBlend = mBlendMode;
    mMatrix = mMatrix * object.transformationMatrix();
    if (object.blendMode() != BlendMode::AUTO) mBlendMode = object.blendMode();
    if (object.filter())
        object.filter()->renderFiltered(object, *this, parentAlpha);
    else
        object.render(*this, parentAlpha);
    mMatrix = savedMatrix;
    mBlendMode = savedBlend;
}

void Painter::fillRect(const Rectangle& local, std::uint32_t color, double alpha) {
    if (alpha <= 0 || clipIsEmpty()) return;
    SDL_Color c{Uint8((color >> 16) & 0xFF), Uint8((color >> 8) & 0xFF), Uint8(color & 0xFF), channel(alpha)};
    ++mDrawCount;
    if (mMatrix.isAxisAligned()) {
        Rectangle r = mMatrix.transformRect(local);
        SDL_SetRenderDrawBlendMode(sdl(mRenderer), toSdl(mBlendMode));
        SDL_SetRenderDrawColor(sdl(mRenderer), c.r, c.g, c.b, c.a);
        SDL_FRect rect{float(r.x), float(r.y), float(r.width), float(r.height)};
        SDL_RenderFillRectF(sdl(mRenderer), &rect);
        return;
    }
    SDL_Vertex v[4] = {vertex(mMatrix.transform(local.left(), local.top()), 0, 0, c),
                       vertex(mMatrix.transform(local.right(), local.top()), 0, 0, c),
                       vertex(mMatrix.transform(local.right(), local.bottom()), 0, 0, c),
                       vertex(mMatrix.transform(local.left(), local.bottom()), 0, 0, c)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawBlendMode(sdl(mRenderer), toSdl(mBlendMode));
    SDL_RenderGeometry(sdl(mRenderer), nullptr, v, 4, indices, 6);
}

void Painter::drawTexture(const Texture& texture, const Rectangle& local, std::uint32_t tint, double alpha,
                          bool smoothing) {
    if (alpha <= 0 || clipIsEmpty() || !texture.base()) return;
    SDL_Texture* tex = sdl(texture.base()->nativeTexture(mRenderer));
    if (!tex) return;
    // The picture's rectangle is `local`; the region's pixels sit inside it at the trim offset.
    double sx = texture.width() > 0 ? local.width / texture.width() : 1;
    double sy = texture.height() > 0 ? local.height / texture.height() : 1;
    const Rectangle& region = texture.region();
    Rectangle dest{local.x + texture.trimOffsetX() * sx, local.y + texture.trimOffsetY() * sy,
                   region.width * sx, region.height * sy};
    Uint8 r = (tint >> 16) & 0xFF, g = (tint >> 8) & 0xFF, b = tint & 0xFF, a = channel(alpha);
    SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, toSdl(mBlendMode));
    ++mDrawCount;
    if (mMatrix.isAxisAligned()) {
        Point p0 = mMatrix.transform(dest.left(), dest.top());
        Point p1 = mMatrix.transform(dest.right(), dest.bottom());
        int flip = SDL_FLIP_NONE;
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip |= SDL_FLIP_VERTICAL;
        }
        SDL_Rect src{int(region.x), int(region.y), int(region.width), int(region.height)};
        SDL_FRect dst{float(p0.x), float(p0.y), float(p1.x - p0.x), float(p1.y - p0.y)};
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(sdl(mRenderer), tex, &src, &dst);
        else
            SDL_RenderCopyExF(sdl(mRenderer), tex, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        return;
    }
    double bw = texture.base()->width(), bh = texture.base()->height();
    double u0 = region.x / bw, v0 = region.y / bh, u1 = region.right() / bw, v1 = region.bottom() / bh;
    SDL_Color c{r, g, b, a};
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    std::vector<SDL_Vertex> v = {vertex(mMatrix.transform(dest.left(), dest.top()), u0, v0, c),
                                 vertex(mMatrix.transform(dest.right(), dest.top()), u1, v0, c),
                                 vertex(mMatrix.transform(dest.right(), dest.bottom()), u1, v1, c),
                                 vertex(mMatrix.transform(dest.left(), dest.bottom()), u0, v1, c)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    keepQuarterTurnsTurned(v, indices, 6);
    SDL_RenderGeometry(sdl(mRenderer), tex, v.data(), 4, indices, 6);
}

void Painter::drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                       const std::vector<int>& indices, bool smoothing) {
    if (vertices.empty() || indices.empty() || clipIsEmpty() || !texture.base()) return;
    SDL_Texture* tex = sdl(texture.base()->nativeTexture(mRenderer));
    if (!tex) return;
    double bw = texture.base()->width(), bh = texture.base()->height();
    const Rectangle& region = texture.region();
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const MeshVertex& mv : vertices) {
        SDL_Color c{channel(mv.r), channel(mv.g), channel(mv.b), channel(mv.a)};
        double u = (region.x + mv.u * region.width) / bw, v = (region.y + mv.v * region.height) / bh;
        out.push_back(vertex(mMatrix.transform(mv.x, mv.y), u, v, c));
    }
    SDL_SetTextureScaleMode(tex, smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, toSdl(mBlendMode));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    ++mDrawCount;
    keepQuarterTurnsTurned(out, indices.data(), int(indices.size()));
    SDL_RenderGeometry(sdl(mRenderer), tex, out.data(), int(out.size()), indices.data(), int(indices.size()));
}

void Painter::beginOffscreen(NativeTexture target, int width, int height, const Matrix& matrix) {
    mOffscreen.push_back({native(SDL_GetRenderTarget(sdl(mRenderer))), mMatrix, mBlendMode, mClips});
    SDL_SetRenderTarget(sdl(mRenderer), sdl(target));
    SDL_SetRenderDrawBlendMode(sdl(mRenderer), SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl(mRenderer), 0, 0, 0, 0);
    SDL_RenderClear(sdl(mRenderer));
    mMatrix = matrix;
    mBlendMode = BlendMode::NORMAL;
    mClips.assign(1, Rectangle{0, 0, double(width), double(height)});
    applyClip();
}

void Painter::endOffscreen() {
    if (mOffscreen.empty()) return;
    Offscreen saved = std::move(mOffscreen.back());
    mOffscreen.pop_back();
    SDL_SetRenderTarget(sdl(mRenderer), sdl(saved.previousTarget));
    mMatrix = saved.matrix;
    mBlendMode = saved.blendMode;
    mClips = std::move(saved.clips);
    applyClip();
}

void Painter::drawPixels(NativeTexture texture, const Rectangle& source, const Rectangle& pixels,
                         double alpha) {
    if (!texture || alpha <= 0 || clipIsEmpty()) return;
    SDL_SetTextureBlendMode(sdl(texture), toSdl(mBlendMode));
    SDL_SetTextureColorMod(sdl(texture), 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl(texture), channel(alpha));
    SDL_SetTextureScaleMode(sdl(texture), SDL_ScaleModeNearest);
    SDL_Rect src{int(source.x), int(source.y), int(source.width), int(source.height)};
    SDL_FRect dst{float(pixels.x), float(pixels.y), float(pixels.width), float(pixels.height)};
    ++mDrawCount;
    SDL_RenderCopyF(sdl(mRenderer), sdl(texture), &src, &dst);
}

Rectangle Painter::clipBounds() const {
    if (!mClips.empty()) return mClips.back();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl(mRenderer), &w, &h);
    return {0, 0, double(w), double(h)};
}

bool Painter::pushClip(const Rectangle& local) {
    Rectangle pixels = mMatrix.transformRect(local);
    Rectangle current = mClips.empty() ? pixels : mClips.back().intersection(pixels);
    mClips.push_back(current);
    applyClip();
    return !clipIsEmpty();
}

void Painter::popClip() {
    if (mClips.size() > 1) mClips.pop_back();
    applyClip();
}

bool Painter::clipIsEmpty() const {
    return !mClips.empty() && mClips.back().isEmpty();
}

void Painter::applyClip() {
    if (mClips.empty()) {
        SDL_RenderSetClipRect(sdl(mRenderer), nullptr);
        return;
    }
    const Rectangle& c = mClips.back();
    int x0 = int(std::lround(c.left())), y0 = int(std::lround(c.top()));
    int x1 = int(std::lround(c.right())), y1 = int(std::lround(c.bottom()));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(sdl(mRenderer), &rect);
}

std::unique_ptr<NativeCanvas> Painter::nativeCanvas() {
    if (!mRenderer) return nullptr;
    return std::make_unique<SdlNativeCanvas>(sdl(mRenderer));
}

}  // namespace platform
