// A scaled picture reaching past the output's edges: the software painter keeps the scaled
// picture while it is drawn every frame, and puts down exactly the pixels SDL's own scaled copy
// does, on the first frame, the next ones, and after the picture's pixels change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/render/Painter.hpp"
#include "platform/render/sdl/SdlHandles.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureBase.hpp"
#include "support/HeadlessStage.hpp"

using namespace platform;
using testsupport::HeadlessStage;

namespace {

constexpr int kW = 200, kH = 120;
constexpr int kPicW = 90, kPicH = 60;
constexpr std::uint32_t kStageColor = 0x203040;

// Scattered colours and soft alpha, so every sampling or blending difference shows.
std::vector<std::uint8_t> noise(std::uint32_t seed) {
    std::vector<std::uint8_t> px(std::size_t(kPicW) * kPicH * 4);
    for (auto& v : px) {
        seed = seed * 1664525u + 1013904223u;
        v = std::uint8_t(seed >> 24);
    }
    return px;
}

struct Case {
    const char* name;
    double x, y, scale;
    bool smoothing;
    double alpha;
    BlendMode blend;
};

// The kept picture is SDL's scaled one; the painter blends it onto the surface itself, its
// rounding a level off SDL's here and there (and the output's alpha, which nothing shows, kept
// opaque where SDL wears it down).
bool sameWithinRounding(const std::vector<unsigned>& a, const std::vector<unsigned>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)) > 1) return false;
    return true;
}

std::vector<unsigned> pixels(const HeadlessStage& h) {
    std::vector<unsigned> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) out.push_back(h.pixel(x, y));
    return out;
}

// The same copy straight to SDL, which scales it through a surface of its own.
std::vector<unsigned> drawnBySdl(HeadlessStage& h, const Texture& texture, const Case& c) {
    SDL_Renderer* r = sdl(h.backend().painter().renderer());
    SDL_Texture* tex = sdl(texture.base()->nativeTexture(native(r)));
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (kStageColor >> 16) & 0xFF, (kStageColor >> 8) & 0xFF, kStageColor & 0xFF, 255);
    SDL_RenderClear(r);
    SDL_SetTextureScaleMode(tex, c.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex, c.blend == BlendMode::ADD ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, Uint8(c.alpha * 255 + 0.5));
    const SDL_Rect src{0, 0, kPicW, kPicH};
    const SDL_FRect dst{float(c.x), float(c.y), float(kPicW * c.scale), float(kPicH * c.scale)};
    SDL_RenderCopyF(r, tex, &src, &dst);
    return pixels(h);
}

}  // namespace

TEST(ScaledCopy, PastTheEdgesItDrawsSdlsOwnPixelsFrameAfterFrame) {
    const std::vector<Case> cases = {
        {"left and top", -23.4, -11.7, 1.2, false, 1, BlendMode::NORMAL},
        {"right, smoothed", 150.2, 20, 1.5, true, 1, BlendMode::NORMAL},
        {"bottom, half alpha", 30, 95.5, 1.2, false, 0.5, BlendMode::NORMAL},
        {"all round, shrunk", -10, -10, 0.7, true, 1, BlendMode::NORMAL},
        {"wider than the output", -50, -30, 3.1, false, 1, BlendMode::ADD},
        {"inside: not kept", 20, 20, 1.2, false, 1, BlendMode::NORMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessStage h(kW, kH, kW, kH);
        h.stage().setColor(kStageColor);
        TexturePtr texture = Texture::fromPixels(kPicW, kPicH, noise(7));
        auto image = std::make_shared<Image>(texture);
        image->setPosition(c.x, c.y);
        image->setScale(c.scale);
        image->setSmoothing(c.smoothing);
        image->setAlpha(c.alpha);
        image->setBlendMode(c.blend);
        h.stage().addChild(image);
        h.draw();
        const std::vector<unsigned> first = pixels(h);
        h.draw();
        const std::vector<unsigned> second = pixels(h);
        const std::vector<unsigned> expected = drawnBySdl(h, *texture, c);
        EXPECT_TRUE(sameWithinRounding(first, expected));
        EXPECT_TRUE(sameWithinRounding(second, expected));
    }
}

TEST(ScaledCopy, NewPixelsOfThePictureAreScaledAgain) {
    HeadlessStage h(kW, kH, kW, kH);
    h.stage().setColor(kStageColor);
    const Case c{"changed", -15, -5, 1.3, false, 1, BlendMode::NORMAL};
    TexturePtr texture = Texture::fromPixels(kPicW, kPicH, noise(7));
    auto image = std::make_shared<Image>(texture);
    image->setPosition(c.x, c.y);
    image->setScale(c.scale);
    image->setSmoothing(false);
    h.stage().addChild(image);
    h.draw();
    const std::vector<unsigned> before = pixels(h);

    // Other pixels in the same picture: the next upload shows them, scaled again.
    const std::vector<std::uint8_t> other = noise(99);
    SDL_Surface* surface = sdl(texture->base()->surface());
    for (int y = 0; y < kPicH; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    &other[std::size_t(y) * kPicW * 4], std::size_t(kPicW) * 4);
    texture->base()->invalidate();
    h.draw();
    const std::vector<unsigned> after = pixels(h);
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(sameWithinRounding(after, drawnBySdl(h, *texture, c)));
}
