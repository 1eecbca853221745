/*
 * Emits, moves and draws the particles of one emitter. On each clock step advanceTime first ages
 * or removes the live particles, then turns the elapsed time into births through spawn, which
 * fixes a particle's start values and its change per second; advanceParticle merely applies those
 * rates. Nothing is born until start is called, and stopping leaves the live particles moving.
 * render and getBounds read the same particle list, which is kept in no particular order.
 */
#include "platform/particles/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/animation/DisplayTweenProperties.hpp"
#include "platform/animation/TweenAccessor.hpp"
#include "platform/base/GlobalState.hpp"

namespace platform {

namespace {

constexpr double DEG = std::numbers::pi / 180;

// Each system draws from its own small generator; systems made in the same order draw the same.
constexpr std::uint32_t FIRST_SEED = 0x9E3779B9u;

// The seed shared by all systems, handed out by reference so that defaultSource can advance it and
// the registration below can put it back.
std::uint32_t& nextSeed() {
    static std::uint32_t seed = FIRST_SEED;
    return seed;
}

// A fresh start makes the systems draw as in a new run.
const GlobalState::Registration PARTICLE_STATE{"ParticleSystem", GlobalState::Layer::SLOTS,
                                               [] { nextSeed() = FIRST_SEED; }};

// Steps the shared seed, wrapping at 32 bits, and gives the returned closure its own state. The `|
// 1u` keeps that state from being zero, which the shifts below could never leave.
ParticleSystem::RandomSource defaultSource() {
    std::uint32_t& seeds = nextSeed();
    seeds = seeds * 1664525u + 1013904223u;
    std::uint64_t state = seeds | 1u;
    return [state]() mutable {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The top 53 bits times 2^-53 give a double from 0 up to but not including 1.
        return double(state >> 11) * (1.0 / 9007199254740992.0);
    };
}

// The source factor is tested first: 774 with 1 multiplies, 770 with 1 adds, and the usual 770
// with 771 falls through to normal.
BlendMode blendModeFor(const ParticleConfig& c) {
    constexpr int ONE = 1, DST_COLOR = 0x306;
    if (c.blendFactorSource == DST_COLOR) return BlendMode::MULTIPLY;
    if (c.blendFactorDestination == ONE) return BlendMode::ADD;
    return BlendMode::NORMAL;
}

}  // namespace

// The rate and the limit are read from mConfig, which is initialised before them, not from the
// moved-from parameter. From here on they are independent: changing the limit later does not
// change the rate.
ParticleSystem::ParticleSystem(ParticleConfig config, TexturePtr texture)
    : mConfig(std::move(config)),
      mTexture(std::move(texture)),
      mRandom(defaultSource()),
      mEmissionRate(mConfig.emissionRate()),
      mMaxParticles(mConfig.maxParticles) {
    mParticles.reserve(size_t(mMaxParticles));
    setBlendMode(blendModeFor(mConfig));
}

std::shared_ptr<ParticleSystem> ParticleSystem::fromXml(std::string_view xml, TexturePtr texture) {
    auto config = ParticleConfig::fromXml(xml);
    if (!config) return nullptr;
    return std::make_shared<ParticleSystem>(std::move(*config), std::move(texture));
}

void ParticleSystem::setRandomSource(RandomSource source) {
    // An empty source restores a default one. That also steps the shared seed, so systems made
    // afterwards draw other numbers.
    mRandom = source ? std::move(source) : defaultSource();
}

void ParticleSystem::start(double duration) {
    double d = duration > 0 ? duration : mConfig.duration;
    // Infinity stays infinity when seconds are subtracted, so an endless emitter needs no flag of
    // its own.
    mEmissionLeft = d > 0 ? d : std::numeric_limits<double>::infinity();
    // Restarting a running emitter renews its time but keeps the pending fraction, so the rhythm
    // of births is not broken.
    if (!mEmitting) mEmissionDue = 0;
    mEmitting = true;
}

void ParticleSystem::stop(bool clearParticles) {
    mEmitting = false;
    mEmissionDue = 0;
    if (clearParticles) clear();
}

// Maps a draw from 0..1 to -1..1: value 10, variance 4 and a draw of 0.25 give 8. No number is
// drawn at zero variance, so which variances are set decides how many draws a birth takes.
double ParticleSystem::spread(double value, double variance) {
    return variance == 0 ? value : value + variance * (mRandom() * 2 - 1);
}

// Makes one particle that is `age` seconds old at the end of the step. The order of the spread
// calls is the order of the random draws; moving them changes what a given seed or test source
// produces.
void ParticleSystem::spawn(double age) {
    const ParticleConfig& c = mConfig;
    double life = spread(c.lifespan, c.lifespanVariance);
    // The variance can push the life to zero or below. Such a birth adds nothing, and leaving here
    // also protects the divisions by `life` further down.
    if (life <= 0) return;
    Particle p;
    p.timeLeft = life;
    p.x = spread(mEmitterX, c.sourceVarianceX);
    p.y = spread(mEmitterY, c.sourceVarianceY);
    p.startX = mEmitterX;
    p.startY = mEmitterY;

    double angle = spread(c.emitAngle, c.emitAngleVariance) * DEG;
    double speed = spread(c.speed, c.speedVariance);
    p.velocityX = speed * std::cos(angle);
    p.velocityY = speed * std::sin(angle);
    p.radialAcceleration = spread(c.radialAcceleration, c.radialAccelerationVariance);
    p.tangentialAcceleration = spread(c.tangentialAcceleration, c.tangentialAccelerationVariance);

    p.emitRadius = spread(c.maxRadius, c.maxRadiusVariance);
    // Shrinks or grows from the drawn maximum radius so that the drawn minimum is reached exactly
    // at the end of life.
    p.emitRadiusDelta = (spread(c.minRadius, c.minRadiusVariance) - p.emitRadius) / life;
    p.emitRotation = angle;
    p.emitRotationDelta = spread(c.rotatePerSecond, c.rotatePerSecondVariance) * DEG;

    double width = mTexture && mTexture->width() > 0 ? mTexture->width() : 1;
    double startSize = std::max(0.1, spread(c.startSize, c.startSizeVariance));
    double endSize = std::max(0.1, spread(c.endSize, c.endSizeVariance));
    // Sizes are in pixels but a particle stores a scale: 32 on a texture 64 wide is 0.5. Ending at
    // 16 after 2 s gives a delta of -0.125 a second, hence 0.25 at death.
    p.scale = startSize / width;
    p.scaleDelta = (endSize - startSize) / life / width;

    double rotStart = spread(c.rotationStart, c.rotationStartVariance) * DEG;
    double rotEnd = spread(c.rotationEnd, c.rotationEndVariance) * DEG;
    p.rotation = rotStart;
    p.rotationDelta = (rotEnd - rotStart) / life;

    auto channel = [&](double start, double startVar, double end, double endVar, double& value,
                       double& delta) {
        value = spread(start, startVar);
        delta = (spread(end, endVar) - value) / life;
    };
    channel(c.startColor.r, c.startColorVariance.r, c.endColor.r, c.endColorVariance.r, p.r, p.rDelta);
    channel(c.startColor.g, c.startColorVariance.g, c.endColor.g, c.endColorVariance.g, p.g, p.gDelta);
    channel(c.startColor.b, c.startColorVariance.b, c.endColor.b, c.endColorVariance.b, p.b, p.bDelta);
    channel(c.startColor.a, c.startColorVariance.a, c.endColor.a, c.endColorVariance.a, p.a, p.aDelta);

    // Born part-way through the frame, it has already lived a little.
    if (age > 0) advanceParticle(p, std::min(age, life * 0.999));
    // The age was capped just below the life, so timeLeft is still positive and even a very
    // short-lived particle is in the list until the next step.
    mParticles.push_back(p);
}

void ParticleSystem::advanceParticle(Particle& p, double dt) const {
    p.timeLeft -= dt;
    if (mConfig.emitterType == ParticleConfig::EmitterType::RADIAL) {
        p.emitRotation += p.emitRotationDelta * dt;
        p.emitRadius += p.emitRadiusDelta * dt;
        // Placed from the emitter's current position, so live radial particles follow it when it
        // moves, and the source variance drawn at birth is overwritten. The minus puts angle 0 to
        // the left of the emitter.
        p.x = mEmitterX - std::cos(p.emitRotation) * p.emitRadius;
        p.y = mEmitterY - std::sin(p.emitRotation) * p.emitRadius;
    } else {
        // Radial pull away from the birth point, tangential pull at right angles to it.
        double dx = p.x - p.startX, dy = p.y - p.startY;
        // The floor avoids dividing by zero at the birth point, where dx and dy are 0 and both
        // pulls vanish.
        double distance = std::max(0.01, std::sqrt(dx * dx + dy * dy));
        double rx = dx / distance, ry = dy / distance;
        // (-ry, rx) is the outward direction turned by a right angle. For a particle straight to
        // the right, (1, 0), a positive tangential pull acts downward, which is clockwise on
        // screen.
        double ax = mConfig.gravityX + rx * p.radialAcceleration - ry * p.tangentialAcceleration;
        double ay = mConfig.gravityY + ry * p.radialAcceleration + rx * p.tangentialAcceleration;
        // Velocity is updated before position, so the new speed already counts in this step.
        p.velocityX += ax * dt;
        p.velocityY += ay * dt;
        p.x += p.velocityX * dt;
        p.y += p.velocityY * dt;
    }
    p.scale += p.scaleDelta * dt;
    p.rotation += p.rotationDelta * dt;
    p.r += p.rDelta * dt;
    p.g += p.gDelta * dt;
    p.b += p.bDelta * dt;
    p.a += p.aDelta * dt;
}

void ParticleSystem::advanceTime(double seconds) {
    // The negated test turns away NaN as well as zero and negative steps.
    if (!(seconds > 0)) return;
    // Live particles age; the dead are replaced by the last one (order does not matter).
    for (size_t i = 0; i < mParticles.size();) {
        Particle& p = mParticles[i];
        if (p.timeLeft > seconds) {
            advanceParticle(p, seconds);
            ++i;
        } else {
            // The index stays put, because the particle moved into this slot has not been aged
            // yet.
            p = mParticles.back();
            mParticles.pop_back();
        }
    }
    if (!mEmitting) return;
    double step = mEmissionRate > 0 ? 1 / mEmissionRate : 0;
    if (step > 0) {
        // At 100 births a second and 60 frames, step is 0.01 and the first frame owes 0.0167 s:
        // births at ages 0.0167 and 0.0067 leave -0.0033, which delays the next one. A birth that
        // yields no particle does not fill the system, hence the separate count of tries.
        mEmissionDue += seconds;
        // Births missed while the system is full are not made up later.
        // At most one system's worth of births is tried in one step, however long the step.
        for (int tries = 0; mEmissionDue > 0 && numParticles() < mMaxParticles && tries <= mMaxParticles;
             ++tries) {
            spawn(mEmissionDue);
            mEmissionDue -= step;
        }
        // Drops whole steps but keeps the phase: 0.025 owed at a step of 0.01 becomes -0.005.
        if (mEmissionDue > 0) mEmissionDue -= std::ceil(mEmissionDue / step) * step;
    }
    mEmissionLeft -= seconds;
    // The allowance ends a 0.25 s emission on frame 15, not a rounding error later.
    if (mEmissionLeft <= 1e-9) stop();
}

Rectangle ParticleSystem::getBounds(const DisplayObject* targetSpace) const {
    Matrix m = getTransformationMatrix(targetSpace);
    if (mParticles.empty()) {
        Point p = m.transform(mEmitterX, mEmitterY);
        return {p.x, p.y, 0, 0};
    }
    double w = mTexture ? mTexture->width() : 1, h = mTexture ? mTexture->height() : 1;
    // Half the texture's diagonal encloses the quad at any rotation, so the box can be somewhat
    // larger than what is drawn.
    double radius = std::hypot(w, h) / 2;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const Particle& p : mParticles) {
        double r = radius * std::abs(p.scale);
        minX = std::min(minX, p.x - r);
        minY = std::min(minY, p.y - r);
        maxX = std::max(maxX, p.x + r);
        maxY = std::max(maxY, p.y + r);
    }
    return m.transformRect({minX, minY, maxX - minX, maxY - minY});
}

DisplayObject* ParticleSystem::hitTest(const Point&, bool) {
    return nullptr;
}

void ParticleSystem::render(Painter& painter, double parentAlpha) {
    if (mParticles.empty() || !mTexture) return;
    double alpha = parentAlpha * std::clamp(this->alpha(), 0.0, 1.0);
    if (alpha <= 0) return;
    const double halfW = mTexture->width() / 2, halfH = mTexture->height() / 2;
    // The buffers are members so their memory is reused from frame to frame.
    mVertices.resize(mParticles.size() * 4);
    mIndices.resize(mParticles.size() * 6);
    size_t v = 0, i = 0;
    for (const Particle& p : mParticles) {
        double c = std::cos(p.rotation) * p.scale, s = std::sin(p.rotation) * p.scale;
        // Clamped only for drawing; the stored channels may run outside 0..1 so that their linear
        // change stays intact.
        float r = float(std::clamp(p.r, 0.0, 1.0)), g = float(std::clamp(p.g, 0.0, 1.0));
        float b = float(std::clamp(p.b, 0.0, 1.0)), a = float(std::clamp(p.a, 0.0, 1.0) * alpha);
        const double corners[4][4] = {
            {-halfW, -halfH, 0, 0}, {halfW, -halfH, 1, 0}, {halfW, halfH, 1, 1}, {-halfW, halfH, 0, 1}};
        // Indices count from the particle's first vertex: the second particle has base 4 and gives
        // 4, 5, 6 and 4, 6, 7, two triangles sharing a diagonal.
        int base = int(v);
        for (const auto& k : corners) {
            MeshVertex& mv = mVertices[v++];
            mv.x = p.x + k[0] * c - k[1] * s;
            mv.y = p.y + k[0] * s + k[1] * c;
            mv.u = k[2];
            mv.v = k[3];
            mv.r = r;
            mv.g = g;
            mv.b = b;
            mv.a = a;
        }
        const int quad[6] = {0, 1, 2, 0, 2, 3};
        for (int q : quad) mIndices[i++] = base + q;
    }
    painter.drawMesh(*mTexture, mVertices, mIndices, true);
}

bool resolveTweenProperty(ParticleSystem* s, std::string_view name, TweenAccessor& out) {
    out.object = s;
    out.color = false;
    if (name == "maxNumParticles") {
        out.get = [](void* o) { return double(static_cast<ParticleSystem*>(o)->maxNumParticles()); };
        out.set = [](void* o, double v) { static_cast<ParticleSystem*>(o)->setMaxNumParticles(int(v)); };
    } else if (name == "emissionRate") {
        out.get = [](void* o) { return static_cast<ParticleSystem*>(o)->emissionRate(); };
        out.set = [](void* o, double v) { static_cast<ParticleSystem*>(o)->setEmissionRate(v); };
    } else if (name == "emitterX") {
        out.get = [](void* o) { return static_cast<ParticleSystem*>(o)->emitterX(); };
        out.set = [](void* o, double v) { static_cast<ParticleSystem*>(o)->setEmitterX(v); };
    } else if (name == "emitterY") {
        out.get = [](void* o) { return static_cast<ParticleSystem*>(o)->emitterY(); };
        out.set = [](void* o, double v) { static_cast<ParticleSystem*>(o)->setEmitterY(v); };
    } else {
        // The cast selects the DisplayObject overload; without it this function would call itself
        // without end.
        return resolveTweenProperty(static_cast<DisplayObject*>(s), name, out);
    }
    return true;
}

}  // namespace platform
