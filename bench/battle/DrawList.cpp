/*
 * Flattens one walk of the display tree into a list of SDL calls and plays that list back without
 * touching the tree. While the stage renders, the painter overrides work out final pixel
 * positions, colours and blend modes and append one entry per call; triangle data goes into two
 * shared pools that the entries point into by offset. replay() and profile() both send the entries
 * through put(), so they issue the same calls in the same order. A recording must come first, and
 * the textures it names must still exist when it is played, since entries hold bare SDL pointers.
 */
#include "DrawList.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/display/Stage.hpp"
#include "platform/render/TintPasses.hpp"
#include "platform/render/sdl/SdlDrawing.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"

namespace {

// The painter's own conversions, so that the replay puts down exactly its pixels.
using platform::sdldrawing::channel;
using platform::sdldrawing::keepQuarterTurnsTurned;
using platform::sdldrawing::toSdl;
using platform::sdldrawing::vertex;

}  // namespace

// The renderer is borrowed: nothing here destroys it, so it has to outlive the list. The
// scaled-copy cache works on the same one, as its pictures are drawn by the replay.
DrawList::DrawList(SDL_Renderer* renderer) : mRenderer(renderer), mScaled(renderer) {}

void DrawList::record(platform::Stage& stage) {
    // Entries and pools are emptied together because an entry's offsets mean nothing without the
    // pools they were taken from. This happens before beginFrame, so that whatever it appends
    // belongs to the new frame.
    mOps.clear();
    mVertices.clear();
    mIndices.clear();
    mFilled.clear();
    mTargetDepth = 0;
    beginFrame(stage.stageWidth(), stage.stageHeight(), stage.color());
    stage.render(*this, 1.0);
}

int DrawList::outputWidth() const {
    // Asked of SDL each time instead of being kept, so a change of output size is seen at once.
    // The zeros stand if the query fails.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return w;
}

int DrawList::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mRenderer, &w, &h);
    return h;
}

platform::NativeRenderer DrawList::renderer() const {
    return platform::native(mRenderer);
}

void DrawList::clearFrame(const platform::Rectangle& stage, std::uint32_t stageColor) {
    mScaled.endFrame();
    Op op{Kind::CLEAR};
    op.covered =
        stage.x <= 0 && stage.y <= 0 && stage.right() >= outputWidth() && stage.bottom() >= outputHeight();
    // The colour is packed as 0xRRGGBB: 0x336699 gives 51, 102, 153. Alpha is fixed at 255, so the
    // stage background is opaque.
    op.color = {Uint8((stageColor >> 16) & 0xFF), Uint8((stageColor >> 8) & 0xFF), Uint8(stageColor & 0xFF),
                255};
    op.dst = {float(stage.x), float(stage.y), float(stage.width), float(stage.height)};
    mOps.push_back(op);
}

void DrawList::applyClip(const platform::Rectangle* pixels) {
    // A null rectangle lifts clipping, which differs from an empty rectangle, under which nothing
    // shows.
    if (!pixels) {
        mOps.push_back({Kind::NO_CLIP});
        return;
    }
    const platform::Rectangle& c = *pixels;
    // The edges are rounded, not the size, so two clips that share an edge still meet without a
    // gap or overlap. From 0.4 with width 10.2 the edges become 0 and 11, so the clip is 11 pixels
    // wide. A reversed rectangle ends up with size 0 instead of a negative one.
    int x0 = int(std::lround(c.left())), y0 = int(std::lround(c.top()));
    int x1 = int(std::lround(c.right())), y1 = int(std::lround(c.bottom()));
    Op op{Kind::CLIP};
    op.clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    mOps.push_back(op);
}

// Only notes the switch; SDL's own target stays as it is until put() runs the entry. The depth
// tells drawTexture() and geometry() that coordinates now refer to an off-screen picture, so tests
// against the output must not apply. Each call needs a matching restoreTarget().
void DrawList::enterTarget(platform::NativeTexture target) {
    Op op{Kind::TARGET};
    op.texture = platform::sdl(target);
    mOps.push_back(op);
    ++mTargetDepth;
}

void DrawList::restoreTarget() {
    mOps.push_back({Kind::RESTORE});
    --mTargetDepth;
}

void DrawList::markFilled(float x0, float y0, float x1, float y1) {
    // Where the painter fills the picture itself: its bounds, a pixel wider.
    const int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    // The far edge of an SDL rectangle is exclusive, hence the 2. A span from 10.2 to 20.5 gives
    // left 9 and width 21 + 2 - 9 = 14, so columns 9 to 22 count as filled.
    mFilled.push_back({left, top, int(std::ceil(x1)) + 2 - left, int(std::ceil(y1)) + 2 - top});
}

// Answers for the last recorded frame only, by a linear search of its marked rectangles. Drawing
// into off-screen targets is not marked, so it has no say here.
bool DrawList::filledByPainter(int x, int y) const {
    const SDL_Point p{x, y};
    return std::any_of(mFilled.begin(), mFilled.end(),
                       [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
}

void DrawList::fillRect(const platform::Rectangle& local, std::uint32_t color, double alpha) {
    if (alpha <= 0 || clipIsEmpty()) return;
    SDL_Color c{Uint8((color >> 16) & 0xFF), Uint8((color >> 8) & 0xFF), Uint8(color & 0xFF), channel(alpha)};
    // Comes after the early return, so an invisible or fully clipped rectangle is not counted.
    countDraw();
    if (matrix().isAxisAligned()) {
        platform::Rectangle r = matrix().transformRect(local);
        Op op{Kind::FILL};
        op.blend = toSdl(blendMode());
        op.color = c;
        op.dst = {float(r.x), float(r.y), float(r.width), float(r.height)};
        mOps.push_back(op);
        return;
    }
    // A turned rectangle cannot be an SDL rectangle, so it becomes two triangles sharing the
    // diagonal from the first corner to the third. There is no texture, so the texture coordinates
    // stay 0.
    SDL_Vertex v[4] = {vertex(matrix().transform(local.left(), local.top()), 0, 0, c),
                       vertex(matrix().transform(local.right(), local.top()), 0, 0, c),
                       vertex(matrix().transform(local.right(), local.bottom()), 0, 0, c),
                       vertex(matrix().transform(local.left(), local.bottom()), 0, 0, c)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    geometry(nullptr, v, 4, indices, 6, SDL_ScaleModeLinear);
}

void DrawList::drawTexture(const platform::Texture& texture, const platform::Rectangle& local,
                           std::uint32_t tint, double alpha, bool smoothing) {
    if (alpha <= 0 || clipIsEmpty() || !texture.base()) return;
    SDL_Texture* tex = platform::sdl(texture.base()->nativeTexture(renderer()));
    if (!tex) return;
    // Stretch from the texture's own size to the requested one; an empty texture gets 1 to avoid
    // dividing by zero. The region and its trim offset are stretched alike: a texture 100 wide
    // with offset 10 and region width 80, drawn 200 wide, lands 20 to the right of local.x and is
    // 160 wide.
    double sx = texture.width() > 0 ? local.width / texture.width() : 1;
    double sy = texture.height() > 0 ? local.height / texture.height() : 1;
    const platform::Rectangle& region = texture.region();
    platform::Rectangle dest{local.x + texture.trimOffsetX() * sx, local.y + texture.trimOffsetY() * sy,
                             region.width * sx, region.height * sy};
    SDL_Color c{Uint8((tint >> 16) & 0xFF), Uint8((tint >> 8) & 0xFF), Uint8(tint & 0xFF), channel(alpha)};
    const SDL_ScaleMode scale = smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    // Counted before the off-output test below, so a picture wholly outside the output still
    // counts as a draw.
    countDraw();
    if (matrix().isAxisAligned()) {
        platform::Point p0 = matrix().transform(dest.left(), dest.top());
        platform::Point p1 = matrix().transform(dest.right(), dest.bottom());
        int flip = SDL_FLIP_NONE;
        // A mirroring matrix makes the corners change places, while the destination needs a
        // positive size. Corners at 100 and 50 become a span from 50 to 100 with a horizontal
        // flip.
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip |= SDL_FLIP_VERTICAL;
        }
        // Wholly off the output: the painter draws nothing.
        if (mTargetDepth == 0 && (p1.x <= 0 || p1.y <= 0 || p0.x >= outputWidth() || p0.y >= outputHeight()))
            return;
        if (flip != SDL_FLIP_NONE && mTargetDepth == 0)
            markFilled(float(p0.x), float(p0.y), float(p1.x), float(p1.y));
        Op op{Kind::COPY};
        op.texture = tex;
        op.blend = toSdl(blendMode());
        op.scale = scale;
        op.color = c;
        op.src = {int(region.x), int(region.y), int(region.width), int(region.height)};
        op.dst = {float(p0.x), float(p0.y), float(p1.x - p0.x), float(p1.y - p0.y)};
        op.flip = static_cast<SDL_RendererFlip>(flip);
        // A scaled copy past the target's edges: the painter blends its kept scaled picture.
        const SDL_Rect at{int(op.dst.x), int(op.dst.y), int(op.dst.w), int(op.dst.h)};
        const SDL_Rect output{0, 0, outputWidth(), outputHeight()};
        // Mirrored pictures and those that miss the output keep the plain copy, and so does one
        // for which the cache returns no picture.
        if (flip == SDL_FLIP_NONE && mScaled.scalesThroughSurface(op.src, at) &&
            SDL_HasIntersection(&at, &output))
            if (SDL_Texture* scaled = mScaled.scaled(texture.base(), tex, op.src, at.w, at.h, scale)) {
                // The cached picture already has its final size, so source and destination become
                // equal in size and sit on whole pixels. The replay then copies one to one, and
                // the cost of scaling is not part of it.
                op.texture = scaled;
                op.src = {0, 0, at.w, at.h};
                op.dst = {float(at.x), float(at.y), float(at.w), float(at.h)};
            }
        mOps.push_back(op);
        return;
    }
    double bw = texture.base()->width(), bh = texture.base()->height();
    // Texture coordinates are fractions of the whole base texture, not of the region: a region at
    // 128 and 64 wide in a base 512 wide runs from 0.25 to 0.375.
    double u0 = region.x / bw, v0 = region.y / bh, u1 = region.right() / bw, v1 = region.bottom() / bh;
    SDL_Vertex v[4] = {vertex(matrix().transform(dest.left(), dest.top()), u0, v0, c),
                       vertex(matrix().transform(dest.right(), dest.top()), u1, v0, c),
                       vertex(matrix().transform(dest.right(), dest.bottom()), u1, v1, c),
                       vertex(matrix().transform(dest.left(), dest.bottom()), u0, v1, c)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    geometry(tex, v, 4, indices, 6, scale);
}

void DrawList::drawMesh(const platform::Texture& texture, const std::vector<platform::MeshVertex>& vertices,
                        const std::vector<int>& indices, bool smoothing) {
    if (vertices.empty() || indices.empty() || clipIsEmpty() || !texture.base()) return;
    SDL_Texture* tex = platform::sdl(texture.base()->nativeTexture(renderer()));
    if (!tex) return;
    countDraw();
    // SDL blends no colour above 1: a flash is the first pass and then additive ones.
    const int extra = platform::TintPasses::extraPasses(vertices, blendMode());
    // Kept because the loop changes the painter's blend mode, which geometry() reads for each
    // entry. With extra at 2 there are three entries, the first in this mode and two in ADD.
    // Without the restore at the end, later drawing would be additive too.
    const platform::BlendMode blend = blendMode();
    std::vector<platform::MeshVertex> pass;
    for (int k = 0; k <= extra; ++k) {
        platform::TintPasses::passColours(vertices, k, pass);
        if (k == 1) setBlendMode(platform::BlendMode::ADD);
        meshGeometry(texture, tex, pass, indices, smoothing);
    }
    setBlendMode(blend);
}

void DrawList::meshGeometry(const platform::Texture& texture, SDL_Texture* tex,
                            const std::vector<platform::MeshVertex>& vertices,
                            const std::vector<int>& indices, bool smoothing) {
    double bw = texture.base()->width(), bh = texture.base()->height();
    const platform::Rectangle& region = texture.region();
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const platform::MeshVertex& mv : vertices) {
        SDL_Color c{channel(mv.r), channel(mv.g), channel(mv.b), channel(mv.a)};
        // The mesh's coordinates run from 0 to 1 across the region, so they are moved into the
        // base texture: 0.5 in a region at 100 and 50 wide, in a base 500 wide, gives 125 / 500 =
        // 0.25.
        double u = (region.x + mv.u * region.width) / bw, v = (region.y + mv.v * region.height) / bh;
        out.push_back(vertex(matrix().transform(mv.x, mv.y), u, v, c));
    }
    geometry(tex, out.data(), int(out.size()), indices.data(), int(indices.size()),
             smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// Takes its destination in target pixels, so the matrix is not applied. White leaves the picture's
// colours alone, and only alpha varies.
void DrawList::drawPixels(platform::NativeTexture texture, const platform::Rectangle& source,
                          const platform::Rectangle& pixels, double alpha) {
    if (!texture || alpha <= 0 || clipIsEmpty()) return;
    countDraw();
    Op op{Kind::COPY};
    op.texture = platform::sdl(texture);
    op.blend = toSdl(blendMode());
    op.scale = SDL_ScaleModeNearest;
    op.color = {255, 255, 255, channel(alpha)};
    op.src = {int(source.x), int(source.y), int(source.width), int(source.height)};
    op.dst = {float(pixels.x), float(pixels.y), float(pixels.width), float(pixels.height)};
    mOps.push_back(op);
}

void DrawList::geometry(SDL_Texture* texture, SDL_Vertex* vertices, int count, const int* indices,
                        int indexCount, SDL_ScaleMode scale) {
    // Runs first because it takes the vertices writable: the bounds below and the stored copy must
    // both see its result.
    keepQuarterTurnsTurned(vertices, indices, indexCount);
    // Plain coloured triangles are not marked, nor are those inside a target, whose coordinates
    // are not output pixels.
    if (texture && mTargetDepth == 0 && count > 0) {
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, vertices[i].position.x), x1 = std::max(x1, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y), y1 = std::max(y1, vertices[i].position.y);
        }
        markFilled(x0, y0, x1, y1);
    }
    Op op{Kind::GEOMETRY};
    op.texture = texture;
    op.blend = toSdl(blendMode());
    op.scale = scale;
    // Offsets rather than pointers, since the pools may move as they grow, and read before the
    // data is appended. Indices stay relative to the entry's own first vertex: a second quad has
    // firstVertex 4 and firstIndex 6 but still stores 0, 1, 2, 0, 2, 3.
    op.firstVertex = int(mVertices.size());
    op.vertexCount = count;
    op.firstIndex = int(mIndices.size());
    op.indexCount = indexCount;
    mVertices.insert(mVertices.end(), vertices, vertices + count);
    mIndices.insert(mIndices.end(), indices, indices + indexCount);
    mOps.push_back(op);
}

void DrawList::replay() const {
    std::vector<SDL_Texture*> targets;
    for (const Op& op : mOps) put(op, targets);
    // SDL may queue calls, so without the flush part of the work could fall outside the time a
    // caller measures around this method.
    SDL_RenderFlush(mRenderer);
}

// Plays the whole list once per round and averages each entry's time. The rounds are the divisor,
// so at least one is needed.
std::vector<std::string> DrawList::profile(int rounds) const {
    std::vector<double> seconds(mOps.size());
    for (int r = 0; r < rounds; ++r) {
        std::vector<SDL_Texture*> targets;
        for (std::size_t i = 0; i < mOps.size(); ++i) {
            // Work still queued from earlier entries is finished before the clock starts; the
            // second flush makes this entry's own work fall inside its time.
            SDL_RenderFlush(mRenderer);
            const auto start = std::chrono::steady_clock::now();
            put(mOps[i], targets);
            SDL_RenderFlush(mRenderer);
            seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    // Positions are sorted instead of the entries, so each line can still give the entry's number
    // in drawing order.
    std::vector<std::size_t> order(mOps.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return seconds[a] > seconds[b]; });
    // Indexed by the value of Kind, so the names must stay in the order of that enum.
    static const char* kinds[] = {"clear", "fill",    "copy",   "geometry",
                                  "clip",  "no clip", "target", "restore"};
    std::vector<std::string> lines;
    for (std::size_t i : order) {
        const Op& op = mOps[i];
        int w = 0, h = 0;
        if (op.texture) SDL_QueryTexture(op.texture, nullptr, nullptr, &w, &h);
        char line[256];
        std::snprintf(line, sizeof line,
                      "#%zu %s tex %dx%d src %dx%d dst %.0fx%.0f at %.0f,%.0f blend %d scale %d "
                      "alpha %d flip %d tris %d: %.3f ms",
                      i, kinds[int(op.kind)], w, h, op.src.w, op.src.h, op.dst.w, op.dst.h, op.dst.x,
                      op.dst.y, int(op.blend), int(op.scale), int(op.color.a), int(op.flip),
                      op.indexCount / 3, seconds[i] * 1000 / rounds);
        lines.push_back(line);
    }
    return lines;
}

// Issues one entry. Each case sets all the SDL state its drawing depends on, because colour, blend
// and scale modes persist on the renderer or the texture from one entry to the next.
void DrawList::put(const Op& op, std::vector<SDL_Texture*>& targets) const {
    switch (op.kind) {
        case Kind::CLEAR:
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
            // The whole output goes black first, so whatever the stage rectangle leaves uncovered
            // shows as black bars.
            SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
            SDL_RenderClear(mRenderer);
            SDL_SetRenderDrawColor(mRenderer, op.color.r, op.color.g, op.color.b, 255);
            SDL_RenderFillRectF(mRenderer, &op.dst);
            break;
        case Kind::FILL:
            SDL_SetRenderDrawBlendMode(mRenderer, op.blend);
            SDL_SetRenderDrawColor(mRenderer, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(mRenderer, &op.dst);
            break;
        case Kind::COPY:
            SDL_SetTextureScaleMode(op.texture, op.scale);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            if (op.flip == SDL_FLIP_NONE)
                SDL_RenderCopyF(mRenderer, op.texture, &op.src, &op.dst);
            else
                SDL_RenderCopyExF(mRenderer, op.texture, &op.src, &op.dst, 0, nullptr, op.flip);
            break;
        case Kind::GEOMETRY:
            if (op.texture) {
                SDL_SetTextureScaleMode(op.texture, op.scale);
                SDL_SetTextureBlendMode(op.texture, op.blend);
                // The colour and alpha are in the vertices, so the texture's own modulation,
                // perhaps set by an earlier copy, is put back to neutral.
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
            } else {
                // Without a texture, triangles blend by the renderer's draw mode.
                SDL_SetRenderDrawBlendMode(mRenderer, op.blend);
            }
            SDL_RenderGeometry(mRenderer, op.texture, &mVertices[size_t(op.firstVertex)], op.vertexCount,
                               &mIndices[size_t(op.firstIndex)], op.indexCount);
            break;
        case Kind::CLIP:
            SDL_RenderSetClipRect(mRenderer, &op.clip);
            break;
        case Kind::NO_CLIP:
            SDL_RenderSetClipRect(mRenderer, nullptr);
            break;
        case Kind::TARGET:
            // The current target is remembered, null meaning the output itself. Clearing to
            // transparent makes every replay build the picture from the same start.
            targets.push_back(SDL_GetRenderTarget(mRenderer));
            SDL_SetRenderTarget(mRenderer, op.texture);
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 0);
            SDL_RenderClear(mRenderer);
            break;
        case Kind::RESTORE:
            // Targets unwind in reverse: after entering A and then B, the first restore returns to
            // A and the second to what was set before A.
            if (!targets.empty()) {
                SDL_SetRenderTarget(mRenderer, targets.back());
                targets.pop_back();
            }
            break;
    }
}
