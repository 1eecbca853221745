#pragma once

#include "platform/render/NativeHandles.hpp"

#include <cstdint>
#include <vector>

namespace platform {

/// A reusable texture for offscreen passes on one renderer: a render target to draw into and
/// read back, or a streaming texture to upload reworked pixels to. It only grows, so objects
/// whose size wobbles by a pixel do not make a new texture every frame; passes use its
/// top-left corner. Pixels are RGBA bytes, row after row.
class OffscreenTexture {
  public:
    enum class Kind { TARGET, STREAMING };

    explicit OffscreenTexture(Kind kind) : mKind(kind) {}
    ~OffscreenTexture();
    OffscreenTexture(const OffscreenTexture&) = delete;
    OffscreenTexture& operator=(const OffscreenTexture&) = delete;

    /// A texture of at least width x height for the renderer; none when it cannot be made.
    NativeTexture ensure(NativeRenderer renderer, int width, int height);
    /// Reads the top-left width x height of the renderer's current target (premultiplied
    /// alpha when drawn with normal blending onto a cleared target).
    static bool read(NativeRenderer renderer, int width, int height, std::vector<std::uint8_t>& rgba);
    /// Uploads pixels (straight alpha) into the top-left corner; none when it fails.
    NativeTexture upload(NativeRenderer renderer, int width, int height,
                         const std::vector<std::uint8_t>& rgba);
    void release();

  private:
    Kind mKind;
    NativeTexture mTexture = nullptr;
    NativeRenderer mRenderer = nullptr;
    std::uint64_t mGeneration = 0;
    int mWidth = 0;
    int mHeight = 0;
};

}  // namespace platform
