#pragma once

#include "platform/render/Painter.hpp"

namespace platform {

/// A painter that puts no pixels down: it walks the tree as a real one does (transforms, clips,
/// offscreen passes) and counts what would be drawn. For benchmarks and runs that look at the
/// game's logic, not at its frames.
class NullPainter : public Painter {
  public:
    /// What was drawn since the painter was made, by kind; `frames` counts `beginFrame`s.
    struct Counts {
        int frames = 0;
        int fills = 0;
        int textures = 0;
        int meshes = 0;
        int pixels = 0;
    };

    NullPainter(int width, int height);

    int outputWidth() const override { return mWidth; }
    int outputHeight() const override { return mHeight; }

    void fillRect(const Rectangle& local, std::uint32_t color, double alpha) override;
    void drawTexture(const Texture& texture, const Rectangle& local, std::uint32_t tint, double alpha,
                     bool smoothing) override;
    void drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                  const std::vector<int>& indices, bool smoothing = true) override;
    void drawPixels(NativeTexture texture, const Rectangle& source, const Rectangle& pixels,
                    double alpha) override;

    const Counts& counts() const { return mCounts; }

  protected:
    void clearFrame(const Rectangle&, std::uint32_t) override { ++mCounts.frames; }
    void applyClip(const Rectangle*) override {}
    void enterTarget(NativeTexture) override {}
    void restoreTarget() override {}

  private:
    int mWidth;
    int mHeight;
    Counts mCounts;
};

}  // namespace platform
