#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/render/NativeHandles.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

class ScaledCopyCache;

/// Puts the display tree down with SDL's renderer: a window's, or the software one over a
/// headless surface.
class SdlPainter : public Painter {
  public:
    explicit SdlPainter(NativeRenderer renderer);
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
    // A scaled copy past the target's edges, drawn from the picture kept at that scale; false
    // when it is not such a copy (SDL draws it as it is).
    bool drawKeptScale(const Texture& texture, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst,
                       SDL_Color color, bool smoothing);

    NativeRenderer mRenderer;
    std::vector<NativeTexture> mPreviousTargets;
    std::unique_ptr<ScaledCopyCache> mScaled;
};

}  // namespace platform
