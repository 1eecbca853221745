#include "platform/render/RenderContext.hpp"

#include <map>

namespace platform {

namespace {
std::map<SDL_Renderer*, std::uint64_t>& renderers() {
    static std::map<SDL_Renderer*, std::uint64_t> live;
    return live;
}
std::uint64_t gNextGeneration = 1;
}  // namespace

std::uint64_t RenderContext::registerRenderer(SDL_Renderer* renderer) {
    std::uint64_t generation = gNextGeneration++;
    renderers()[renderer] = generation;
    return generation;
}

void RenderContext::unregisterRenderer(SDL_Renderer* renderer) {
    renderers().erase(renderer);
}

std::uint64_t RenderContext::generationOf(SDL_Renderer* renderer) {
    auto it = renderers().find(renderer);
    return it == renderers().end() ? 0 : it->second;
}

bool RenderContext::isAlive(SDL_Renderer* renderer, std::uint64_t generation) {
    return renderer && generation != 0 && generationOf(renderer) == generation;
}

}  // namespace platform
