// Cost of drawing through the display tree against the same quads drawn with raw SDL calls.
// 2,000 images of a few frames of one atlas on the 800x480 stage, software renderer, headless.
// Prints the time per frame of each path and their ratio; the tree should cost at most 1.3x.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/render/NullPainter.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/TextureAtlas.hpp"
#include "platform/textures/TextureBase.hpp"

namespace {

constexpr int kStageW = 800;
constexpr int kStageH = 480;
constexpr int kImages = 2000;
constexpr int kFrameSize = 32;
constexpr int kFramesInAtlas = 4;
constexpr std::uint32_t kStageColor = 0x203040;

// A 128x32 atlas of four round sprites with soft edges, so every copy really blends.
platform::TextureAtlas makeAtlas() {
    const int w = kFrameSize * kFramesInAtlas, h = kFrameSize;
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4);
    const std::uint8_t colors[kFramesInAtlas][3] = {
        {230, 60, 40}, {60, 200, 90}, {50, 110, 230}, {240, 210, 60}};
    for (int f = 0; f < kFramesInAtlas; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kFrameSize; ++x) {
                double dx = x - 15.5, dy = y - 15.5, d = dx * dx + dy * dy;
                double alpha = std::clamp((15.5 * 15.5 - d) / 60.0, 0.0, 1.0);
                std::uint8_t* p = &rgba[(size_t(y) * w + size_t(f * kFrameSize + x)) * 4];
                p[0] = colors[f][0];
                p[1] = colors[f][1];
                p[2] = colors[f][2];
                p[3] = std::uint8_t(alpha * 255);
            }
    std::string xml = "<TextureAtlas>";
    for (int f = 0; f < kFramesInAtlas; ++f)
        xml += "<SubTexture name='ball" + std::to_string(f) + "' x='" + std::to_string(f * kFrameSize) +
               "' y='0' width='32' height='32'/>";
    xml += "</TextureAtlas>";
    return platform::TextureAtlas(platform::Texture::fromPixels(w, h, rgba), xml);
}

struct Placement {
    int frame;
    int x, y;
};

// The same scattered positions for both paths (a fixed linear congruential sequence).
std::vector<Placement> placements() {
    std::vector<Placement> out;
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(range));
    };
    for (int i = 0; i < kImages; ++i) {
        int frame = next(kFramesInAtlas);
        int x = next(kStageW - kFrameSize);
        int y = next(kStageH - kFrameSize);
        out.push_back({frame, x, y});
    }
    return out;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    int rounds = 5;

    auto backendOwner = std::make_unique<platform::HeadlessBackend>(kStageW, kStageH);
    platform::HeadlessBackend* backend = backendOwner.get();
    platform::Framework framework(std::move(backendOwner), kStageW, kStageH);
    framework.stage().setColor(kStageColor);
    SDL_Renderer* renderer = platform::sdl(backend->painter().renderer());

    platform::TextureAtlas atlas = makeAtlas();
    std::vector<platform::TexturePtr> balls = atlas.getTextures("ball");
    std::vector<Placement> where = placements();

    // The tree: a few layers of sprites, as a screen would have them.
    constexpr int kLayers = 10;
    std::vector<platform::SpritePtr> layers;
    for (int l = 0; l < kLayers; ++l) {
        layers.push_back(std::make_shared<platform::Sprite>());
        framework.stage().addChild(layers.back());
    }
    for (int i = 0; i < kImages; ++i) {
        auto image = std::make_shared<platform::Image>(balls[size_t(where[size_t(i)].frame)]);
        image->setPosition(where[size_t(i)].x, where[size_t(i)].y);
        layers[size_t(i % kLayers)]->addChild(image);
    }

    // The raw path: the same texture, regions and positions, straight to SDL.
    SDL_Texture* sheet = platform::sdl(atlas.texture()->base()->nativeTexture(platform::native(renderer)));
    if (!sheet) {
        std::fprintf(stderr, "cannot upload the atlas: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetTextureBlendMode(sheet, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> src, dst;
    for (int l = 0; l < kLayers; ++l)  // in the tree's drawing order
        for (int i = l; i < kImages; i += kLayers) {
            const Placement& p = where[size_t(i)];
            src.push_back({p.frame * kFrameSize, 0, kFrameSize, kFrameSize});
            dst.push_back({p.x, p.y, kFrameSize, kFrameSize});
        }
    auto drawRaw = [&] {
        SDL_SetRenderDrawColor(renderer, (kStageColor >> 16) & 0xFF, (kStageColor >> 8) & 0xFF,
                               kStageColor & 0xFF, 255);
        SDL_RenderClear(renderer);
        for (int i = 0; i < kImages; ++i) SDL_RenderCopy(renderer, sheet, &src[size_t(i)], &dst[size_t(i)]);
        SDL_RenderFlush(renderer);
    };
    auto drawTree = [&] {
        framework.render();
        SDL_RenderFlush(renderer);
    };

    // Both paths must draw the same picture.
    auto picture = [&] {
        std::vector<unsigned> pixels;
        pixels.reserve(size_t(kStageW) * kStageH);
        for (int y = 0; y < kStageH; ++y)
            for (int x = 0; x < kStageW; ++x) pixels.push_back(backend->pixelAt(x, y));
        return pixels;
    };
    drawTree();
    std::vector<unsigned> treePicture = picture();
    drawRaw();
    std::vector<unsigned> rawPicture = picture();
    long differing = 0;
    for (size_t i = 0; i < treePicture.size(); ++i) differing += treePicture[i] != rawPicture[i];
    if (differing > 0) {
        std::fprintf(stderr, "the two paths draw different pictures (%ld pixels differ)\n", differing);
        return 1;
    }

    // Alternate short rounds so that both paths see the same machine load; keep each one's best.
    double bestTree = 1e9, bestRaw = 1e9;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        for (int f = 0; f < frames; ++f) drawRaw();
        bestRaw = std::min(bestRaw, secondsSince(start) / frames);
        start = Clock::now();
        for (int f = 0; f < frames; ++f) drawTree();
        bestTree = std::min(bestTree, secondsSince(start) / frames);
    }
    // The walk of the tree alone: the same frames through a painter that puts no pixel down.
    platform::NullPainter walker(kStageW, kStageH);
    auto walkTree = [&] {
        walker.beginFrame(kStageW, kStageH, kStageColor);
        framework.stage().render(walker, 1.0);
    };
    double bestWalk = 1e9;
    for (int r = 0; r < rounds; ++r) {
        auto start = Clock::now();
        for (int f = 0; f < frames; ++f) walkTree();
        bestWalk = std::min(bestWalk, secondsSince(start) / frames);
    }
    if (walker.drawCount() != framework.painter().drawCount()) {
        std::fprintf(stderr, "the null painter counts %d draws, the software renderer %d\n",
                     walker.drawCount(), framework.painter().drawCount());
        return 1;
    }
    double ratio = bestTree / bestRaw;
    std::printf("display tree: %d images, %d frames x %d rounds, software renderer %dx%d\n", kImages, frames,
                rounds, kStageW, kStageH);
    std::printf("  raw SDL_RenderCopy: %8.3f ms a frame\n", bestRaw * 1000);
    std::printf("  display tree:       %8.3f ms a frame (%d draw calls)\n", bestTree * 1000,
                framework.painter().drawCount());
    std::printf("  tree walk, no pixels: %6.3f ms a frame (null painter)\n", bestWalk * 1000);
    std::printf("  ratio tree / raw:   %8.3f (target at most 1.30)\n", ratio);
    return ratio <= 1.3 ? 0 : 3;
}
