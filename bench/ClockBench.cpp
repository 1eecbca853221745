// The animation clock under load: 10,000 running tweens and 1,000 live particles advanced one
// frame, in microseconds per frame. The target is under 1 ms for both together on one core.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/animation/Juggler.hpp"
#include "platform/animation/Tween.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/render/Painter.hpp"
#include "platform/textures/Texture.hpp"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

// Reads the clock once before and once after the whole loop, so the timer's own cost is spread
// over the calls; 2,000 calls taking 1 second in total give 500. The result is a mean that hides
// single slow calls, and calls must be above zero because it is the divisor.
template <class F>
double microsecondsPerCall(int calls, F&& f) {
    auto start = Clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls;
}

// Parity picks one or two properties and i % 5 picks the easing, so ten quads in a row cover each
// easing with both kinds. A count of 10,000 therefore animates 15,000 properties.
std::vector<QuadPtr> tweenedQuads(Juggler& juggler, int count) {
    std::vector<QuadPtr> quads;
    quads.reserve(size_t(count));
    const EaseFunction eases[] = {Ease::quadOut, Ease::backOut, Ease::circIn, Ease::elasticOut, Ease::linear};
    for (int i = 0; i < count; ++i) {
        auto q = std::make_shared<Quad>(4, 4);
        // Long tweens so none ends while measuring; one or two properties each.
        if (i % 2 == 0)
            Tween::to(q, 600.0, {{"x", 800.0}}, {.ease = eases[i % 5], .juggler = &juggler});
        else
            Tween::to(q, 600.0, {{"y", 480.0}, {"alpha", 0.0}}, {.ease = eases[i % 5], .juggler = &juggler});
        quads.push_back(std::move(q));
    }
    return quads;
}

ParticleSystemPtr liveParticles(Juggler& juggler, int count) {
    ParticleConfig config;
    config.maxParticles = count;
    config.lifespan = 1.0;
    config.lifespanVariance = 0.2;
    config.speed = 60;
    config.speedVariance = 30;
    config.emitAngle = 270;
    config.emitAngleVariance = 30;
    config.gravityY = 40;
    config.radialAcceleration = 10;
    config.tangentialAcceleration = 5;
    config.startSize = 12;
    config.endSize = 4;
    auto ps = std::make_shared<ParticleSystem>(config, Texture::solid(8, 8, 0xFFFFFFFF));
    juggler.add(ps);
    ps->start();
    // The system is driven through the juggler, so it has to be added and started first. Two
    // seconds outlast a lifespan of 1.0 with variance 0.2, so expiry is already part of the load.
    // Whatever else is on this juggler moves on by the same two seconds.
    juggler.advanceTime(2.0);  // to the steady state
    return ps;
}

}  // namespace

int main() {
    const int frames = 2000;

    Juggler tweenClock;
    auto quads = tweenedQuads(tweenClock, 10000);
    tweenClock.advanceFrames(10);
    // With the 10 warm-up frames this makes 2,010, which stay inside the 600-second tweens while a
    // frame lasts less than about 0.29 seconds.
    double tweens = microsecondsPerCall(frames, [&] { tweenClock.advanceFrames(1); });

    Juggler particleClock;
    auto ps = liveParticles(particleClock, 1000);
    int live = ps->numParticles();
    double particles = microsecondsPerCall(frames, [&] { particleClock.advanceFrames(1); });

    Juggler both;
    auto quads2 = tweenedQuads(both, 10000);
    // Filling the particles also advances the 10,000 tweens by 2 of their 600 seconds, so they are
    // still running when timing starts.
    auto ps2 = liveParticles(both, 1000);
    double together = microsecondsPerCall(frames, [&] { both.advanceFrames(1); });

    std::printf("10,000 tweens, one frame:                 %8.1f us\n", tweens);
    std::printf("%d particles, one frame:                  %8.1f us\n", live, particles);
    std::printf("10,000 tweens + %d particles, one frame: %8.1f us  (target < 1000 us)\n",
                ps2->numParticles(), together);

    // Headless frames as tests step them: a framework with a small scene and a few tweens.
    Framework fw(std::make_unique<HeadlessBackend>(800, 480), 800, 480);
    std::vector<QuadPtr> scene;
    for (int i = 0; i < 5; ++i) {
        auto q = std::make_shared<Quad>(10, 10);
        fw.stage().addChild(q);
        Tween::to(q, 1e6, {{"x", 500.0}});
        scene.push_back(q);
    }
    double frame = microsecondsPerCall(20000, [&] { fw.advanceFrame(); });
    std::printf("headless frame, 5 tweens, nothing drawn:  %8.2f us  (%.0f frames per ms)\n", frame,
                1000 / frame);

    // Drawing 1,000 particles with the software renderer, for reference.
    fw.stage().addChild(ps2);
    // Nothing advances the particles between these 50 draws, and the five scene quads are still on
    // the stage, so their cost is included.
    double draw = microsecondsPerCall(50, [&] { fw.render(); });
    std::printf("drawing 1,000 particles (software):       %8.1f us\n", draw);
    // Only the combined time decides the exit code; exactly 1000 us already fails.
    return together < 1000 ? 0 : 1;
}
