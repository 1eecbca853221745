#pragma once

#include "platform/render/NativeHandles.hpp"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/BlendMode.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform {

class DisplayObject;
class NativeCanvas;
class Texture;

/// A vertex of a textured mesh: position in the current object's space, texture coordinates
/// in 0..1 of the texture's region, and a colour multiplied in (each channel 0..1).
struct MeshVertex {
    double x = 0, y = 0;
    double u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

/// Draws the display tree with the drawing library's renderer (a window's, or a software one over a surface).
/// It keeps the current transform, blend mode and clip while the tree is walked.
class Painter {
  public:
    explicit Painter(NativeRenderer renderer);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Starts a frame: clears the output and maps the logical stage onto it, letterboxed.
    void beginFrame(int stageWidth, int stageHeight, std::uint32_t stageColor);
    /// The mapping of stage units to output pixels used by the current frame.
    const Matrix& stageToPixels() const { return mStageToPixels; }
    /// Where the stage lies on the output, in pixels.
    const Rectangle& viewport() const { return mViewport; }

    /// Draws a child: applies its transform, blend mode and filter, then lets it render.
    void drawObject(DisplayObject& object, double parentAlpha);

    const Matrix& matrix() const { return mMatrix; }
    void setMatrix(const Matrix& m) { mMatrix = m; }
    BlendMode blendMode() const { return mBlendMode; }
    void setBlendMode(BlendMode mode) { mBlendMode = mode == BlendMode::AUTO ? mBlendMode : mode; }

    void fillRect(const Rectangle& local, std::uint32_t color, double alpha);
    /// Draws a texture into a local rectangle the size of its untrimmed picture.
    void drawTexture(const Texture& texture, const Rectangle& local, std::uint32_t tint, double alpha,
                     bool smoothing);
    /// Draws triangles of a texture (skeleton meshes and regions); indices are in groups of three.
    void drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                  const std::vector<int>& indices, bool smoothing = true);

    /// Narrows the clip to a local rectangle; false when nothing is left to draw in.
    /// Every push is matched by a pop.
    bool pushClip(const Rectangle& local);
    void popClip();
    bool clipIsEmpty() const;

    /// Offscreen passes (filters, render textures): until `endOffscreen`, drawing goes into
    /// `target` (a render-target texture, cleared to transparent first)
    /// with `matrix` as the current transform and normal blending. Passes nest; every begin
    /// is matched by an end, which brings back the target, transform, blend mode and clip.
    void beginOffscreen(NativeTexture target, int width, int height, const Matrix& matrix);
    void endOffscreen();
    /// Draws part of a texture pixel for pixel into a rectangle of the current target's
    /// pixels, with the current blend mode and clip (the result of an offscreen pass).
    void drawPixels(NativeTexture texture, const Rectangle& source, const Rectangle& pixels, double alpha);
    /// The current clip in the current target's pixels.
    Rectangle clipBounds() const;

    NativeRenderer renderer() const { return mRenderer; }
    /// A canvas for the native layer on the output, or none without a renderer.
    std::unique_ptr<NativeCanvas> nativeCanvas();
    /// Draw calls issued since the frame began.
    int drawCount() const { return mDrawCount; }

  private:
    void applyClip();

    NativeRenderer mRenderer;
    Matrix mStageToPixels;
    Rectangle mViewport;
    Matrix mMatrix;
    BlendMode mBlendMode = BlendMode::NORMAL;
    std::vector<Rectangle> mClips;  // in pixels
    struct Offscreen {
        NativeTexture previousTarget;
        Matrix matrix;
        BlendMode blendMode;
        std::vector<Rectangle> clips;
    };
    std::vector<Offscreen> mOffscreen;
    int mDrawCount = 0;
};

}  // namespace platform
