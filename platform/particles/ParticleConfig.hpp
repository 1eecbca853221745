#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// An emitter's settings in the particle designer's ".pex" XML. Angles are in degrees
/// clockwise on screen (y grows downward), like the display tree; a file with
/// `yCoordFlipped` 1 was made with y growing upward and is turned over when read.
/// Every value with a variance is drawn as value + variance x (a uniform draw in -1..1).
struct ParticleConfig {
    /// The ranges a file is clamped to (with a warning): more particles, larger ones or
    /// shorter lives than these would stall the frame or exhaust memory.
    static constexpr int MAX_PARTICLES = 4096;
    static constexpr double MAX_SIZE = 512;         // px across, variance included in the spread
    static constexpr double MIN_LIFESPAN = 0.01;    // s; the emission rate is count / life span
    static constexpr double MAX_LIFESPAN = 3600;    // s
    static constexpr double MAX_DISTANCE = 100000;  // px, for source variance and radii
    static constexpr double MAX_RATE = 1000000;     // px/s, px/s², degrees/s
    static constexpr double MAX_ANGLE = 100000;     // degrees

    enum class EmitterType { GRAVITY = 0, RADIAL = 1 };
    struct Color {
        double r = 0, g = 0, b = 0, a = 0;
    };

    EmitterType emitterType = EmitterType::GRAVITY;
    double sourceVarianceX = 0, sourceVarianceY = 0;
    double lifespan = 1, lifespanVariance = 0;
    double startSize = 10, startSizeVariance = 0;
    double endSize = 10, endSizeVariance = 0;
    double emitAngle = 0, emitAngleVariance = 0;
    double rotationStart = 0, rotationStartVariance = 0;
    double rotationEnd = 0, rotationEndVariance = 0;
    // Gravity emitters.
    double speed = 0, speedVariance = 0;
    double gravityX = 0, gravityY = 0;
    double radialAcceleration = 0, radialAccelerationVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    // Radial emitters.
    double maxRadius = 0, maxRadiusVariance = 0;
    double minRadius = 0, minRadiusVariance = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    Color startColor{1, 1, 1, 1}, startColorVariance{};
    Color endColor{1, 1, 1, 1}, endColorVariance{};
    int maxParticles = 100;
    /// Seconds the emitter runs once started; 0 or less runs until stopped.
    double duration = -1;
    /// OpenGL blend factors (770 source alpha, 771 one minus source alpha, 1 one, 774 destination colour).
    int blendFactorSource = 770;
    int blendFactorDestination = 771;

    /// Particles born per second: the emitter keeps `maxParticles` alive at a steady state.
    double emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }

    /// Reads a ".pex" text; none when it is not a particle configuration. Values outside the
    /// ranges above (or not numbers) are clamped, unknown blend factors replaced by the usual ones.
    static std::optional<ParticleConfig> fromXml(std::string_view xml);
};

}  // namespace platform
