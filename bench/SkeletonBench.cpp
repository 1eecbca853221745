// The battle's skeleton load: 100 skeletons of 40 bones, each advanced one frame on the clock
// and drawn, per frame. Headless the page has no pixels (only region sizes), which is what the
// tests and the headless game run; the second case fills real pixels with the software renderer.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/skeleton/AtlasTextWriter.hpp"
#include "platform/skeleton/SkeletonAnimation.hpp"
#include "platform/skeleton/SkeletonJson.hpp"
#include "platform/skeleton/SkeletonJsonWriter.hpp"

using namespace platform;

namespace {

constexpr int kSkeletons = 100;
constexpr int kBones = 40;
constexpr int kChains = 4;  // body, tail and two legs hanging off the root
constexpr double kFrame = 1.0 / 60;

std::string boneName(int i) {
    return "bone" + std::to_string(i);
}

// 40 bones in four chains, a slot with a 24x24 region on every bone, and a looping walk that
// rotates, moves and scales every bone with a mix of linear, stepped and bezier keys.
std::string benchSkeleton() {
    SkeletonJsonWriter w;
    w.setSkeleton(400, 300);
    w.addBone({.name = boneName(0)});
    for (int i = 1; i < kBones; ++i) {
        int chainStart = 1 + ((i - 1) / ((kBones - 1) / kChains + 1)) * ((kBones - 1) / kChains + 1);
        std::string parent = i == chainStart ? boneName(0) : boneName(i - 1);
        w.addBone({.name = boneName(i),
                   .parent = parent,
                   .length = 20,
                   .x = 20,
                   .rotation = i == chainStart ? 90.0 * i : 8});
    }
    auto& walk = w.animation("walk");
    for (int i = 0; i < kBones; ++i) {
        w.addSlot({.name = "slot" + std::to_string(i),
                   .bone = boneName(i),
                   .attachment = "part" + std::to_string(i)});
        w.addRegion("slot" + std::to_string(i), "part" + std::to_string(i),
                    {.x = 10, .width = 24, .height = 24});
        walk.rotate(boneName(i), 0, 0, Curve::bezier(0.25, 0, 0.75, 1))
            .rotate(boneName(i), 0.5, 15)
            .rotate(boneName(i), 1, 0)
            .translate(boneName(i), 0, 0, 0)
            .translate(boneName(i), 0.5, 2, 1, Curve::stepped())
            .translate(boneName(i), 1, 0, 0)
            .scale(boneName(i), 0, 1, 1)
            .scale(boneName(i), 1, 1.1, 0.9);
    }
    w.addEvent({.name = "step"});
    walk.event(0.25, "step").event(0.75, "step");
    return w.toString(-1);
}

std::string benchAtlas() {
    AtlasTextWriter atlas("bench.png", 256, 256);
    for (int i = 0; i < kBones; ++i)
        atlas.addRegion("part" + std::to_string(i), (i % 8) * 32, (i / 8) * 32, 24, 24);
    return atlas.toString();
}

TexturePtr benchPage(bool pixels) {
    if (!pixels) return Texture::sizeOnly(256, 256);
    std::vector<std::uint8_t> rgba(256 * 256 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = std::uint8_t(i * 7);
        rgba[i + 1] = std::uint8_t(i / 1024);
        rgba[i + 2] = 200;
        rgba[i + 3] = 255;
    }
    return Texture::fromPixels(256, 256, rgba);
}

struct Scene {
    std::unique_ptr<Framework> framework;
    std::vector<SkeletonAnimationPtr> skeletons;
    int events = 0;

    explicit Scene(bool pixels) {
        framework = std::make_unique<Framework>(std::make_unique<HeadlessBackend>(800, 480), 800, 480);
        auto atlas = std::make_shared<Atlas>(benchAtlas(), benchPage(pixels));
        SkeletonJson json(atlas);
        auto data = json.readSkeletonData(benchSkeleton(), "bench");
        for (int i = 0; i < kSkeletons; ++i) {
            auto s = std::make_shared<SkeletonAnimation>(data);
            s->setPosition(40 + (i % 10) * 80, 60 + (i / 10) * 44);
            s->setScale(0.3);
            if (i % 2) s->setScaleX(-0.3);
            s->state().setAnimationByName(0, "walk", true);
            s->state().getCurrent()->setTrackTime(i * 0.01);
            s->state().onEvent.add([this](int, const SkeletonEvent&) { ++events; });
            framework->stage().addChild(s);
            skeletons.push_back(s);
        }
    }

    void frame(bool draw) {
        for (auto& s : skeletons) s->advanceTime(kFrame);
        if (draw) framework->render();
    }
};

// The time column is the cost of one frame of all 100 skeletons.
void report(benchmark::State& state, const Scene& scene) {
    state.counters["bones_per_frame"] = kSkeletons * kBones;
    state.counters["events"] = scene.events;
}

void BM_AdvanceAndDrawHeadless(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.frame(true);
    report(state, scene);
}

void BM_AdvanceOnly(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.frame(false);
    report(state, scene);
}

void BM_AdvanceAndDrawSoftwarePixels(benchmark::State& state) {
    Scene scene(true);
    for (auto _ : state) scene.frame(true);
    report(state, scene);
}

}  // namespace

BENCHMARK(BM_AdvanceAndDrawHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvanceOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdvanceAndDrawSoftwarePixels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
