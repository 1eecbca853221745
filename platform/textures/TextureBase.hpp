#pragma once

#include "platform/render/NativeHandles.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

/// One bitmap: its pixels (kept in memory so that a new renderer can upload them again)
/// and the renderer's copy, made on first draw. Sub-textures share one base.
class TextureBase {
  public:
    /// Takes ownership of an RGBA surface; a null surface makes a size-only base.
    TextureBase(NativeSurface surface, int width, int height);
    ~TextureBase();
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool disposed() const { return mDisposed; }
    void dispose();

    NativeSurface surface() const { return mSurface; }
    /// True while the surface holds what the picture shows (not once a render target was
    /// adopted, whose pixels live only in the renderer).
    bool surfaceIsCurrent() const { return mSurface && !mAdopted; }
    /// The renderer's texture, uploaded on first use; none when disposed or size-only.
    NativeTexture nativeTexture(NativeRenderer renderer);
    /// Replaces the renderer copy (render textures draw straight into it).
    void adoptRenderTarget(NativeTexture target, NativeRenderer renderer);
    /// Pixels changed: the next draw uploads them again.
    void invalidate();
    /// Counts the renderer copies made (or adopted) so far: what was made from the picture
    /// before is stale once this changes.
    std::uint64_t uploads() const { return mUploads; }

    /// Bases alive in the process, for leak checks.
    static long liveCount();

  private:
    NativeSurface mSurface;
    NativeTexture mTexture = nullptr;
    NativeRenderer mTextureRenderer = nullptr;
    std::uint64_t mRendererGeneration = 0;
    std::uint64_t mUploads = 0;
    int mWidth;
    int mHeight;
    bool mDisposed = false;
    bool mAdopted = false;
};

}  // namespace platform
