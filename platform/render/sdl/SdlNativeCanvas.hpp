#pragma once

// The native layer's drawing on an SDL renderer; only the painter includes this.
#include <SDL.h>

#include <vector>

#include "platform/geom/Rectangle.hpp"
#include "platform/runtime/NativeCanvas.hpp"

namespace platform {

/// Draws the native layer's nodes straight onto the renderer's output, above the stage,
/// outside the stage's clip; the renderer's clip is given back when it ends.
class SdlNativeCanvas : public NativeCanvas {
  public:
    explicit SdlNativeCanvas(SDL_Renderer* renderer);
    ~SdlNativeCanvas() override;

    void fillRect(const Rectangle& p, std::uint32_t rgb, double alpha) override;
    void drawTexture(const Texture& texture, const Rectangle& p, double alpha, bool smoothing) override;
    void pushClip(const Rectangle& p) override;
    void popClip() override;

  private:
    bool clippedAway() const { return !mClips.empty() && mClips.back().isEmpty(); }
    void apply();

    SDL_Renderer* mRenderer;
    SDL_Rect mSavedClip{};
    bool mHadClip = false;
    std::vector<Rectangle> mClips;
};

}  // namespace platform
