#pragma once

namespace platform {

/// One live particle, in the particle system's own space. Deltas are per second.
struct Particle {
    double x = 0, y = 0;
    double startX = 0, startY = 0;  // where it was born: radial and tangential pulls point from here
    double velocityX = 0, velocityY = 0;
    double radialAcceleration = 0, tangentialAcceleration = 0;
    double emitRadius = 0, emitRadiusDelta = 0;
    double emitRotation = 0, emitRotationDelta = 0;
    double rotation = 0, rotationDelta = 0;
    double scale = 1, scaleDelta = 0;
    double r = 1, g = 1, b = 1, a = 1;
    double rDelta = 0, gDelta = 0, bDelta = 0, aDelta = 0;
    double timeLeft = 0;
};

}  // namespace platform
