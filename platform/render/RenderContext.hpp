#pragma once

#include "platform/render/NativeHandles.hpp"

#include <cstdint>

namespace platform {

/// Keeps track of live renderers, so that textures uploaded to a renderer that has since been
/// destroyed are neither drawn nor freed twice. Each registration gets a new generation.
class RenderContext {
  public:
    static std::uint64_t registerRenderer(NativeRenderer renderer);
    static void unregisterRenderer(NativeRenderer renderer);
    /// The generation of a live renderer, or 0.
    static std::uint64_t generationOf(NativeRenderer renderer);
    static bool isAlive(NativeRenderer renderer, std::uint64_t generation);
};

}  // namespace platform
