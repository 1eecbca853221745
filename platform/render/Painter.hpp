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
/// in 0..1 of the texture's region, and a colour multiplied in. Alpha is 0..1; red, green and
/// blue above 1 brighten the picture, the product clamped, as a multiplying shader gives.
struct MeshVertex {
    double x = 0, y = 0;
    double u = 0, v = 0;
    float r = 1, g = 1, b = 1, a = 1;
};

/// Draws the display tree onto a backend's output. This class keeps what the walk of the tree
/// needs (the current transform, blend mode, clips and offscreen passes, and the stage's place
/// on the output); a subclass puts the pixels down, or only counts what would be drawn.
class Painter {
  public:
    Painter() = default;
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    /// Output size in pixels.
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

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

    virtual void fillRect(const Rectangle& local, std::uint32_t color, double alpha) = 0;
    /// Draws a texture into a local rectangle the size of its untrimmed picture.
    virtual void drawTexture(const Texture& texture, const Rectangle& local, std::uint32_t tint, double alpha,
                             bool smoothing) = 0;
    /// Draws triangles of a texture (skeleton meshes and regions); indices are in groups of three.
    virtual void drawMesh(const Texture& texture, const std::vector<MeshVertex>& vertices,
                          const std::vector<int>& indices, bool smoothing = true) = 0;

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
    virtual void drawPixels(NativeTexture texture, const Rectangle& source, const Rectangle& pixels,
                            double alpha) = 0;
    /// The current clip in the current target's pixels.
    Rectangle clipBounds() const;

    /// The drawing library's renderer, or none where nothing is drawn (offscreen passes and
    /// texture uploads then do nothing).
    virtual NativeRenderer renderer() const { return nullptr; }
    /// A canvas for the native layer on the output, or none without a renderer.
    virtual std::unique_ptr<NativeCanvas> nativeCanvas();
    /// Draw calls issued since the frame began.
    int drawCount() const { return mDrawCount; }

  protected:
    void countDraw() { ++mDrawCount; }
    /// Clears the whole output to black and the stage's rectangle to its colour.
    virtual void clearFrame(const Rectangle& stage, std::uint32_t stageColor) = 0;
    /// Limits drawing to a rectangle of pixels of the current target; none lifts the limit.
    virtual void applyClip(const Rectangle* pixels) = 0;
    /// Sends drawing into an offscreen target, cleared to transparent, until `restoreTarget`.
    virtual void enterTarget(NativeTexture target) = 0;
    virtual void restoreTarget() = 0;

  private:
    void applyCurrentClip();

    Matrix mStageToPixels;
    Rectangle mViewport;
    Matrix mMatrix;
    BlendMode mBlendMode = BlendMode::NORMAL;
    std::vector<Rectangle> mClips;  // in pixels
    struct Offscreen {
        Matrix matrix;
        BlendMode blendMode;
        std::vector<Rectangle> clips;
    };
    std::vector<Offscreen> mOffscreen;
    int mDrawCount = 0;
};

}  // namespace platform
