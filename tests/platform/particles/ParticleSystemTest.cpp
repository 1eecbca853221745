/*
 * Checks particle systems from their configuration files through birth, motion and death to the
 * drawn pixels. Some tests hand the system to the fixture's clock and move time with step(), where
 * 60 steps make a second; others call advanceTime themselves to work without a clock. A system
 * emits only after start(), at a rate that keeps its limit of particles alive, and its particles
 * live on after it stops. Expected counts and places are worked out from rate, lifespan and
 * forces, with tolerances for the frame on which a particle is born or dies.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "../animation/ClockFixture.hpp"
#include "platform/backend/headless/HeadlessBackend.hpp"
#include "platform/core/Framework.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/textures/Texture.hpp"

namespace platform::testing {

namespace {

// A file that cannot be opened gives an empty string and no error here; the failure shows up in
// the caller's check of the parsed configuration.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(DINO_FIXTURES_DIR) + "/particles/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A soft white dot: alpha falls off from the centre.
TexturePtr softDot(int size) {
    std::vector<std::uint8_t> rgba(size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Offsets run from pixel centres and are measured in widths of the dot, so the dot is
            // symmetrical at an even size too. With size 8, x = 3 gives 3.5 / 8 - 0.5 = -0.0625.
            double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
            // Alpha reaches 0 at half a width from the centre, and the clamp holds it there in the
            // corners. With size 8, pixel (3, 3) lies 0.088 away, which gives 0.823 and an alpha
            // byte of 209.
            double a = std::clamp(1 - std::sqrt(dx * dx + dy * dy) * 2, 0.0, 1.0);
            std::uint8_t* p = &rgba[size_t((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(a * 255);
        }
    return Texture::fromPixels(size, size, rgba);
}

// Without speed, a particle moves only by the forces a test adds. The birth rate follows from the
// two arguments: 60 particles living 1 s make 60 births a second.
ParticleConfig steady(int max, double lifespan) {
    ParticleConfig c;
    c.maxParticles = max;
    c.lifespan = lifespan;
    c.speed = 0;
    return c;
}

}  // namespace

using Particles = ClockTest;

TEST_F(Particles, ReadsTheDesignersConfiguration) {
    auto config = ParticleConfig::fromXml(readFixture("trail.pex"));
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->emitterType, ParticleConfig::EmitterType::GRAVITY);
    EXPECT_EQ(config->maxParticles, 60);
    EXPECT_DOUBLE_EQ(config->lifespan, 0.6);
    EXPECT_DOUBLE_EQ(config->lifespanVariance, 0.1);
    EXPECT_DOUBLE_EQ(config->emitAngle, 180);
    EXPECT_DOUBLE_EQ(config->speedVariance, 10);
    EXPECT_DOUBLE_EQ(config->sourceVarianceY, 6);
    EXPECT_DOUBLE_EQ(config->startSize, 24);
    EXPECT_DOUBLE_EQ(config->endSizeVariance, 2);  // spelled "FinishParticleSizeVariance"
    EXPECT_DOUBLE_EQ(config->startColor.g, 0.8);
    EXPECT_DOUBLE_EQ(config->endColor.a, 0);
    EXPECT_DOUBLE_EQ(config->rotationEnd, 90);
    EXPECT_EQ(config->blendFactorDestination, 1);
    // The rate is the limit divided by the lifespan, 60 / 0.6; the variance of the lifespan plays
    // no part.
    EXPECT_DOUBLE_EQ(config->emissionRate(), 100);

    auto swirl = ParticleConfig::fromXml(readFixture("swirl.pex"));
    ASSERT_TRUE(swirl.has_value());
    EXPECT_EQ(swirl->emitterType, ParticleConfig::EmitterType::RADIAL);
    EXPECT_DOUBLE_EQ(swirl->maxRadius, 120);
    EXPECT_DOUBLE_EQ(swirl->emitAngle, -90);  // made with y upward
    EXPECT_DOUBLE_EQ(swirl->rotatePerSecond, -180);

    // Broken XML and a wrong root element are both refused. The system's own reader passes such a
    // refusal on as a null pointer, so callers must check it.
    EXPECT_FALSE(ParticleConfig::fromXml("<particleEmitterConfig><oops").has_value());
    EXPECT_FALSE(ParticleConfig::fromXml("<skeleton/>").has_value());
    EXPECT_EQ(ParticleSystem::fromXml("not xml", softDot(8)), nullptr);
}

TEST_F(Particles, BlendFactorsChooseTheBlendMode) {
    ParticleConfig c;
    // The source and destination factors choose the mode together. No texture is needed, because
    // nothing is drawn.
    c.blendFactorSource = 770, c.blendFactorDestination = 1;
    EXPECT_EQ(ParticleSystem(c, nullptr).blendMode(), BlendMode::ADD);
    c.blendFactorSource = 1, c.blendFactorDestination = 771;
    EXPECT_EQ(ParticleSystem(c, nullptr).blendMode(), BlendMode::NORMAL);
    c.blendFactorSource = 774, c.blendFactorDestination = 0;
    EXPECT_EQ(ParticleSystem(c, nullptr).blendMode(), BlendMode::MULTIPLY);
}

TEST_F(Particles, EmitsAtTheRateThatKeepsTheLimitAliveAndStopsLettingTheLiveOnesLiveOut) {
    auto ps = std::make_shared<ParticleSystem>(steady(60, 1.0), softDot(8));
    clock().add(ps);
    ps->start();
    // Half a second at 60 births a second.
    step(30);
    EXPECT_NEAR(ps->numParticles(), 30, 1);
    // After two seconds births and deaths balance at the limit. The count may dip by a particle or
    // two when one dies just before the next is born.
    step(90);
    EXPECT_LE(ps->numParticles(), 60);
    EXPECT_GE(ps->numParticles(), 58);
    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    // Half a lifespan after the stop, the older half has died and the younger half is still alive.
    step(30);
    EXPECT_NEAR(ps->numParticles(), 30, 2);
    // One step more than the rest of the lifespan, so that rounding in the summed time cannot
    // leave the last particle alive.
    step(31);
    EXPECT_EQ(ps->numParticles(), 0);
}

TEST_F(Particles, StartForADuration) {
    auto ps = std::make_shared<ParticleSystem>(steady(60, 0.5), softDot(8));
    clock().add(ps);
    // The limit of 60 over a lifespan of 0.5 s gives 120 births a second, so 0.25 s yields 30, and
    // 15 steps bring the time to its end.
    ps->start(0.25);
    step(15);
    EXPECT_FALSE(ps->isEmitting());
    int born = ps->numParticles();
    EXPECT_NEAR(born, 30, 1);
    // 40 steps are two thirds of a second, longer than the lifespan of 0.5 s.
    step(40);
    EXPECT_EQ(ps->numParticles(), 0);
}

TEST_F(Particles, TheLimitCanBeTweened) {
    // The enhancement effect: started with a limit of 1, the limit tweened to 76 in 2 s.
    auto config = ParticleConfig::fromXml(readFixture("swirl.pex"));
    ASSERT_TRUE(config);
    auto ps = std::make_shared<ParticleSystem>(*config, softDot(16));
    clock().add(ps);
    ps->setMaxNumParticles(1);
    ps->start();
    // The tween reaches the limit by its property name. circIn starts slowly: after 31 of 120
    // steps the limit is only about 1 + 75 * 0.034 = 3.5, which is why fewer than 10 particles are
    // expected at f == 30.
    Tween::to(ps, 2.0, {{"maxNumParticles", 76.0}}, {.ease = Ease::circIn});
    int most = 0;
    for (int f = 0; f < 120; ++f) {
        step();
        EXPECT_LE(ps->numParticles(), ps->maxNumParticles());
        most = std::max(most, ps->numParticles());
        if (f == 30) {
            EXPECT_LT(ps->numParticles(), 10);
        }
    }
    EXPECT_EQ(ps->maxNumParticles(), 76);
    // Births lag behind a limit that rises fastest at the end, so the system gets another second
    // to catch up.
    step(60);
    EXPECT_GT(ps->numParticles(), 60);
    EXPECT_LE(ps->numParticles(), 76);
    // A lower limit stops births; the live particles are not cut.
    int before = ps->numParticles();
    ps->setMaxNumParticles(10);
    EXPECT_EQ(ps->numParticles(), before);
    // A little over two seconds, enough for the particles born under the old limit to die out.
    step(130);
    EXPECT_LE(ps->numParticles(), 10);
}

TEST_F(Particles, AMovingEmitterLeavesATrail) {
    auto config = ParticleConfig::fromXml(readFixture("trail.pex"));
    auto ps = std::make_shared<ParticleSystem>(*config, softDot(16));
    clock().add(ps);
    ps->setEmitterPosition(100, 200);
    ps->start();
    for (int f = 0; f < 30; ++f) {
        step();
        // The emitter moves after the step, so 30 rounds leave it at 100 + 30 * 12 = 460 with the
        // last births at 448. Particles keep the place of their birth and do not follow it.
        ps->setEmitterX(ps->emitterX() + 12);  // an ice shot's step
    }
    double minX = 1e9, maxX = -1e9;
    for (const Particle& p : ps->particles()) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    // The oldest particles stayed behind where the shot was; the newest are at the shot.
    EXPECT_LT(minX, 200);
    EXPECT_GT(maxX, 430);
    // Bounds asked for in the system's own space can be compared directly with particle
    // coordinates.
    Rectangle bounds = ps->getBounds(ps.get());
    EXPECT_LE(bounds.left(), minX);
    EXPECT_GE(bounds.right(), maxX);
    // Particles do not take touches: even a point at the place of a live one hits nothing.
    EXPECT_EQ(ps->hitTest({minX, 200}), nullptr);
}

TEST_F(Particles, GravityRadialAndTangentialPulls) {
    // With a limit of 1 and a lifespan of 10 s, the same particle stays at index 0 for the whole
    // second.
    ParticleConfig fall = steady(1, 10);
    fall.gravityY = 120;
    auto ps = std::make_shared<ParticleSystem>(fall, softDot(8));
    ps->start();
    // Each step adds 2 px/s of speed. Summed over 60 steps that makes 59 or 61 px, depending on
    // whether speed or place is updated first, hence the tolerance of 2 around the exact 60.
    for (int f = 0; f < 60; ++f) ps->advanceTime(1.0 / 60);
    ASSERT_EQ(ps->numParticles(), 1);
    // Under a steady pull of 120 a second squared: about 60 px in the first second.
    EXPECT_NEAR(ps->particles()[0].y, 60, 2);
    EXPECT_NEAR(ps->particles()[0].x, 0, 1e-9);

    ParticleConfig push = steady(1, 10);
    // The speed takes the particle off the emitter; at the emitter itself there is no outward
    // direction for the radial pull to act along.
    push.speed = 10;
    push.emitAngle = 0;
    push.radialAcceleration = 50;
    push.tangentialAcceleration = 30;
    auto pushed = std::make_shared<ParticleSystem>(push, softDot(8));
    pushed->start();
    for (int f = 0; f < 60; ++f) pushed->advanceTime(1.0 / 60);
    const Particle& p = pushed->particles()[0];
    EXPECT_GT(p.x, 10 + 15);  // pushed outward well beyond its own speed (10 px in the second)
    EXPECT_GT(p.y, 5);        // and turned clockwise on screen
}

TEST_F(Particles, RadialEmittersCircleInward) {
    auto config = ParticleConfig::fromXml(readFixture("swirl.pex"));
    auto ps = std::make_shared<ParticleSystem>(*config, softDot(8));
    ps->setEmitterPosition(200, 200);
    ps->setMaxNumParticles(1);
    ps->start();
    // The first step already gives birth to the particle, at the outer radius of 120.
    ps->advanceTime(1.0 / 60);
    ASSERT_EQ(ps->numParticles(), 1);
    auto distance = [&] {
        const Particle& q = ps->particles()[0];
        return std::hypot(q.x - 200, q.y - 200);
    };
    EXPECT_NEAR(distance(), 120, 1);
    for (int f = 0; f < 60; ++f) ps->advanceTime(1.0 / 60);
    // The radius shrinks by 110 over 120 frames. With the first step included 61 have passed, so
    // about 120 - 55.9 = 64.1 is left.
    EXPECT_NEAR(distance(), 120 - 110 * (61.0 / 120), 1.5);
}

TEST_F(Particles, RandomDrawsComeFromTheInjectedSource) {
    auto config = ParticleConfig::fromXml(readFixture("trail.pex"));
    auto a = std::make_shared<ParticleSystem>(*config, softDot(8));
    auto b = std::make_shared<ParticleSystem>(*config, softDot(8));
    // Each call makes a generator with its own copy of v, so both systems draw 0.47, 0.84, 0.21
    // and so on without taking numbers from each other.
    auto sequence = [] {
        double v = 0.1;
        return [v]() mutable {
            v = std::fmod(v + 0.37, 1.0);
            return v;
        };
    };
    a->setRandomSource(sequence());
    b->setRandomSource(sequence());
    a->start();
    b->start();
    for (int f = 0; f < 20; ++f) {
        a->advanceTime(1.0 / 60);
        b->advanceTime(1.0 / 60);
    }
    ASSERT_EQ(a->numParticles(), b->numParticles());
    for (int i = 0; i < a->numParticles(); ++i) {
        // Equal draws go through equal arithmetic, so the places must match exactly and no
        // tolerance is given.
        EXPECT_EQ(a->particles()[i].x, b->particles()[i].x);
        EXPECT_EQ(a->particles()[i].y, b->particles()[i].y);
    }
    // With every draw in the middle, nothing varies.
    auto flat = std::make_shared<ParticleSystem>(*config, softDot(8));
    flat->setRandomSource([] { return 0.5; });
    flat->start();
    flat->advanceTime(1.0 / 60);
    // The emit angle is 180, which points left, so the whole speed appears as a negative x
    // velocity.
    EXPECT_DOUBLE_EQ(flat->particles().back().velocityX, -20);
}

TEST_F(Particles, ATrailDrawnHeadless) {
    // Output and stage have the same size, so stage coordinates can be used as pixel coordinates
    // below.
    Framework fw(std::make_unique<HeadlessBackend>(400, 240), 400, 240);
    fw.stage().setColor(0x101828);
    auto config = ParticleConfig::fromXml(readFixture("trail.pex"));
    auto ps = std::make_shared<ParticleSystem>(*config, softDot(16));
    // The system needs both places: the stage draws it and the juggler moves its time on.
    fw.stage().addChild(ps);
    fw.juggler().add(ps);
    ps->setEmitterPosition(40, 120);
    ps->start();
    for (int f = 0; f < 26; ++f) {
        fw.advanceFrame();
        ps->setEmitterX(ps->emitterX() + 12);
    }
    auto path = std::filesystem::path(DINO_BUILD_DIR) / "snapshots" / "particle_trail.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(fw.snapshot(path));
    auto& backend = static_cast<HeadlessBackend&>(fw.backend());
    // Light blue, added over the dark stage, near the shot; the stage far ahead of it.
    unsigned atHead = backend.pixelAt(int(ps->emitterX()) - 14, 120);
    // The emitter ends at 40 + 26 * 12 = 352, but the last frame was drawn with it at 340, so the
    // probe at 338 is close to the newest particles. The one at 390 is beyond the reach of their
    // size of about 24.
    unsigned ahead = backend.pixelAt(390, 120);
    // The low byte is blue. The stage alone has 0x28 there, so a value above 0x60 must come from
    // added light.
    EXPECT_GT((atHead & 0xFF), 0x60u);
    EXPECT_EQ(ahead & 0xFFFFFF, 0x101828u);
    // Further back the trail has faded toward the stage colour.
    unsigned behind = backend.pixelAt(int(ps->emitterX()) - 200, 120);
    EXPECT_LT(behind & 0xFF, atHead & 0xFF);
}

}  // namespace platform::testing
