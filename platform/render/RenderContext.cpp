/*
 * Maps each live renderer's address to a number of its own, so that a new renderer at a reused
 * address is not taken for the old one.
 */
#include "platform/render/RenderContext.hpp"

#include <map>

namespace platform {

namespace {
std::map<NativeRenderer, std::uint64_t>& renderers() {
    static std::map<NativeRenderer, std::uint64_t> live;
    return live;
}
// Starts at 1 because generationOf answers 0 for a renderer that is not registered, and isAlive
// refuses 0.
std::uint64_t gNextGeneration = 1;
}  // namespace

std::uint64_t RenderContext::registerRenderer(NativeRenderer renderer) {
    std::uint64_t generation = gNextGeneration++;
    renderers()[renderer] = generation;
    return generation;
}

void RenderContext::unregisterRenderer(NativeRenderer renderer) {
    renderers().erase(renderer);
}

std::uint64_t RenderContext::generationOf(NativeRenderer renderer) {
    auto it = renderers().find(renderer);
    return it == renderers().end() ? 0 : it->second;
}

bool RenderContext::isAlive(NativeRenderer renderer, std::uint64_t generation) {
    return renderer && generation != 0 && generationOf(renderer) == generation;
}

}  // namespace platform
