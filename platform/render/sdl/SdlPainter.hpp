#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/render/NativeHandles.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/TriangleRaster.hpp"

namespace platform {

class ScaledCopyCache;

/// Puts the display tree down with SDL's renderer: a window's, or the software one over a
/// headless surface.
class SdlPainter : public Painter {
  public:
    /// `drawnSurface`: where a software renderer draws, asked at the start of each frame (a
    /// window's surface changes with its size). Drawing straight onto it, triangles and
    /// pictures are then put down by our own filler and copiers: SDL's software triangles cost
    /// most of a battle frame and cannot brighten a picture, and each of its copies sets up a
    /// blit of its own.
    explicit SdlPainter(NativeRenderer renderer, std::function<NativeSurface()> drawnSurface = {});
    ~SdlPainter() override;

    int outputWidth() const override;
    int outputHeight() const override;

    void fillRect(const Rectangle& local, std::uint32_t color, double alpha) override;
    void drawTexture(const Texture& texture, const Rectangle& local, std::uint32_t tint, double alpha,
                     bool smoothing) override;
    void drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                  const std::vector<int>& indices, bool smoothing = true) override;
    void drawPixels(NativeTexture texture, const Rectangle& source, const Rectangle& pixels,
                    double alpha) override;

    NativeRenderer renderer() const override { return mRenderer; }
    std::unique_ptr<NativeCanvas> nativeCanvas() override;

  protected:
    void clearFrame(const Rectangle& stage, std::uint32_t stageColor) override;
    void applyClip(const Rectangle* pixels) override;
    void enterTarget(NativeTexture target) override;
    void restoreTarget() override;

  private:
    // An unscaled copy straight onto the drawn surface, by our own copier; false when it is not
    // such a copy.
    bool copyStraight(const Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_Color color);
    // A scaled copy past the target's edges, drawn from the picture kept at that scale; false
    // when it is not such a copy (SDL draws it as it is).
    bool drawKeptScale(const Texture& texture, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                       SDL_Color color, bool smoothing);

    // Triangles, by our raster when they go onto the drawn surface, else through SDL (in
    // passes where a colour is above 1).
    void drawTriangles(const Texture& texture, SDL_Texture* tex, const std::vector<MeshVertex>& vertices,
                       const std::vector<int>& indices, bool smoothing);
    bool fillTriangles(const Texture& texture, const std::vector<MeshVertex>& vertices,
                       const std::vector<int>& indices, bool smoothing);
    // The surface drawn onto, when drawing goes straight onto it now (no offscreen pass).
    SDL_Surface* drawnSurface() const;
    // A picture's pixels in memory, when our fillers can read them.
    static SDL_Surface* picturePixels(const Texture& texture);
    // What our fillers need to put `source` down straight onto the drawn surface with the current
    // blending and clip; false leaves the drawing to SDL. SDL's queue is flushed first.
    struct DirectDraw {
        PixelImage to, from;
        TriangleRaster::Blend blend = TriangleRaster::Blend::NORMAL;
        TriangleRaster::Box clip;
    };
    bool drawDirectly(SDL_Surface* source, DirectDraw& out);
    void putGeometry(const Texture& texture, SDL_Texture* tex, const std::vector<MeshVertex>& vertices,
                     const std::vector<int>& indices, bool smoothing);

    NativeRenderer mRenderer;
    std::function<NativeSurface()> mSurfaceOfFrame;
    NativeSurface mDrawnSurface = nullptr;
    std::vector<RasterVertex> mRasterVertices;
    std::vector<NativeTexture> mPreviousTargets;
    std::unique_ptr<ScaledCopyCache> mScaled;
};

}  // namespace platform
