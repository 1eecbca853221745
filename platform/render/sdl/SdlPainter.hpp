#pragma once

#include <vector>

#include "platform/render/NativeHandles.hpp"
#include "platform/render/Painter.hpp"

namespace platform {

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
    NativeRenderer mRenderer;
    std::vector<NativeTexture> mPreviousTargets;
};

}  // namespace platform
