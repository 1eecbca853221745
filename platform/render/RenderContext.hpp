#pragma once

#include <cstdint>

struct SDL_Renderer;

namespace platform {

/// Keeps track of live renderers, so that textures uploaded to a renderer that has since been
/// destroyed are neither drawn nor freed twice. Each registration gets a new generation.
class RenderContext {
  public:
    static std::uint64_t registerRenderer(SDL_Renderer* renderer);
    static void unregisterRenderer(SDL_Renderer* renderer);
    /// The generation of a live renderer, or 0.
    static std::uint64_t generationOf(SDL_Renderer* renderer);
    static bool isAlive(SDL_Renderer* renderer, std::uint64_t generation);
};

}  // namespace platform
