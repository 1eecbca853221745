#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/Stage.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/sdl/ScaledCopyCache.hpp"

/// A frame's drawing as the SDL calls the software painter makes for it, recorded by walking
/// the display tree once, and put down again with those calls alone: the cost of the pixels
/// without the tree, the painter's bookkeeping or the game.
class DrawList : public platform::Painter {
  public:
    explicit DrawList(SDL_Renderer* renderer);

    /// Forgets the last frame and records the stage's next one.
    void record(platform::Stage& stage);
    /// The recorded calls, straight to SDL, then flushed.
    void replay() const;
    int size() const { return static_cast<int>(mOps.size()); }
    /// Whether a pixel of the output lies where textured triangles or a mirrored picture go onto
    /// it: the painter fills those itself, so its pixels there differ from SDL's.
    bool filledByPainter(int x, int y) const;
    /// Where the replay's time goes: each call timed on its own, the costliest first, one line
    /// each (kind, texture size, destination, blend, seconds).
    std::vector<std::string> profile(int rounds) const;

    int outputWidth() const override;
    int outputHeight() const override;
    void fillRect(const platform::Rectangle& local, std::uint32_t color, double alpha) override;
    void drawTexture(const platform::Texture& texture, const platform::Rectangle& local, std::uint32_t tint,
                     double alpha, bool smoothing) override;
    void drawMesh(const platform::Texture& texture, const std::vector<platform::MeshVertex>& vertices,
                  const std::vector<int>& indices, bool smoothing = true) override;
    void drawPixels(platform::NativeTexture texture, const platform::Rectangle& source,
                    const platform::Rectangle& pixels, double alpha) override;
    platform::NativeRenderer renderer() const override;

  protected:
    void clearFrame(const platform::Rectangle& stage, std::uint32_t stageColor) override;
    void applyClip(const platform::Rectangle* pixels) override;
    void enterTarget(platform::NativeTexture target) override;
    void restoreTarget() override;

  private:
    enum class Kind { CLEAR, FILL, COPY, GEOMETRY, CLIP, NO_CLIP, TARGET, RESTORE };
    // One call with its state; the geometry's vertices and indices sit in the shared pools.
    struct Op {
        Kind kind;
        SDL_Texture* texture = nullptr;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_ScaleMode scale = SDL_ScaleModeLinear;
        SDL_Color color{255, 255, 255, 255};
        SDL_Rect src{};
        SDL_FRect dst{};
        SDL_Rect clip{};
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool covered = false;  // a clear whose stage covers the whole output
    };
    void put(const Op& op, std::vector<SDL_Texture*>& targets) const;
    void markFilled(float x0, float y0, float x1, float y1);
    void meshGeometry(const platform::Texture& texture, SDL_Texture* tex,
                      const std::vector<platform::MeshVertex>& vertices, const std::vector<int>& indices,
                      bool smoothing);
    void geometry(SDL_Texture* texture, SDL_Vertex* vertices, int count, const int* indices, int indexCount,
                  SDL_ScaleMode scale);

    SDL_Renderer* mRenderer;
    // The painter's kept scaled pictures, made while recording as the painter makes them.
    platform::ScaledCopyCache mScaled;
    std::vector<Op> mOps;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    std::vector<SDL_Rect> mFilled;
    int mTargetDepth = 0;
};
