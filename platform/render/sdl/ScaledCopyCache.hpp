#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class PixelRuns;
class TextureBase;

/// Pictures scaled once and kept while they are drawn every frame, for the software renderer.
/// SDL draws a scaled copy that reaches past its target's edges by scaling the whole picture
/// into a new surface and blending that, every call; the battle's zoomed background layers are
/// such copies. Kept here, the scaled picture is made the same way (the same scaling into a
/// surface of the same format) once, and each frame only blends it: the pixels are the ones SDL
/// draws. Only pictures with pixels of their own (no render targets) are kept; a new upload of
/// the picture makes it again.
class ScaledCopyCache {
  public:
    /// `keepPixels`: each scaled picture's pixels are also read back and kept in memory, with
    /// their runs, for a painter that blends them onto its surface itself.
    explicit ScaledCopyCache(SDL_Renderer* renderer, bool keepPixels = false);
    ~ScaledCopyCache();
    ScaledCopyCache(const ScaledCopyCache&) = delete;
    ScaledCopyCache& operator=(const ScaledCopyCache&) = delete;

    /// True when SDL would scale this copy through a surface of its own: a scaled copy that
    /// does not fit inside the current target.
    bool scalesThroughSurface(const SDL_Rect& src, const SDL_Rect& dst) const;
    /// The copy's picture scaled to the destination's size, made on first use (none when the
    /// picture cannot be kept or made). The renderer's target comes back as it was; its clip
    /// must be set again.
    SDL_Texture* scaled(const std::shared_ptr<TextureBase>& base, SDL_Texture* texture, const SDL_Rect& src,
                        int width, int height, SDL_ScaleMode mode);
    /// A kept picture's pixels (alpha, red, green, blue from the top byte) and runs; none
    /// unless pixels are kept and the picture is one of this cache's.
    struct Pixels {
        SDL_Surface* surface = nullptr;
        std::unique_ptr<PixelRuns> runs;
        ~Pixels();
    };
    const Pixels* pixelsOf(SDL_Texture* scaled) const;
    /// A frame is over: pictures it did not draw are freed.
    void endFrame();
    int size() const { return static_cast<int>(mEntries.size()); }

  private:
    struct Entry {
        std::weak_ptr<TextureBase> base;
        std::uint64_t upload = 0;
        SDL_Texture* source = nullptr;
        SDL_Rect src{};
        int width = 0, height = 0;
        SDL_ScaleMode mode = SDL_ScaleModeNearest;
        SDL_Texture* scaled = nullptr;
        std::shared_ptr<const Pixels> pixels;
        bool used = false;
    };
    std::shared_ptr<const Pixels> readBack(int width, int height) const;
    bool matches(const Entry& e, const TextureBase& base, SDL_Texture* texture, const SDL_Rect& src,
                 int width, int height, SDL_ScaleMode mode) const;

    SDL_Renderer* mRenderer;
    bool mKeepPixels;
    std::vector<Entry> mEntries;
};

}  // namespace platform
