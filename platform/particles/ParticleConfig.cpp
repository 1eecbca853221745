/*
 * Turns the XML text of an emitter into a ParticleConfig and bounds what it read. Elements are
 * looked up by name without regard to case, and a missing one yields a fallback, so only text that
 * does not parse or a wrong root element makes fromXml return nothing. Some fallbacks are values
 * read just before, which ties down the reading order. Files made with y growing upward are
 * mirrored next, and the range pass runs last, collecting the names of the values it changed into
 * one warning.
 */
#include "platform/particles/ParticleConfig.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

#include "platform/base/Log.hpp"

namespace platform {

namespace {

// Compares without case. The loop ends when either string does, so the last test is true only if
// both ended together: "speed" against "speedVariance" leaves '\0' against 'V' and fails. The
// casts matter because tolower is undefined for negative char values.
bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The designer's files are not consistent about case ("FinishParticleSizeVariance").
pugi::xml_node child(const pugi::xml_node& root, const char* name) {
    // The first match in document order wins; later duplicates of an element are ignored.
    for (pugi::xml_node n : root.children())
        if (sameName(n.name(), name)) return n;
    return {};
}

// The fallback covers a missing element or attribute only. An attribute whose text is no number
// reads as 0, and text such as "nan" or "inf" can come through as such, which is why the later
// range checks handle both.
double value(const pugi::xml_node& root, const char* name, double fallback, const char* attribute = "value") {
    pugi::xml_node n = child(root, name);
    if (!n) return fallback;
    pugi::xml_attribute a = n.attribute(attribute);
    return a ? a.as_double(fallback) : fallback;
}

// Falls back channel by channel: an element with only "red" keeps the other three from the
// fallback.
ParticleConfig::Color color(const pugi::xml_node& root, const char* name, ParticleConfig::Color fallback) {
    pugi::xml_node n = child(root, name);
    if (!n) return fallback;
    return {n.attribute("red").as_double(fallback.r), n.attribute("green").as_double(fallback.g),
            n.attribute("blue").as_double(fallback.b), n.attribute("alpha").as_double(fallback.a)};
}

// The OpenGL blend factors an emitter may name (zero, one, and 0x300 to 0x308).
bool knownBlendFactor(int factor) {
    return factor == 0 || factor == 1 || (factor >= 0x300 && factor <= 0x308);
}

// Brings every value into the range the emitter and the renderer can take, naming what it
// changed: a file from outside must not ask for a billion particles or a screen-wide one.
class Clamp {
  public:
    // NaN is caught first because std::clamp would pass it through. It becomes 0 even where 0 lies
    // below `low`, and since NaN differs from everything, the change is noted.
    void operator()(double& v, double low, double high, const char* name) {
        double kept = std::isnan(v) ? 0 : std::clamp(v, low, high);
        if (kept != v) note(name);
        v = kept;
    }
    // A colour is clamped per channel, so one with two bad channels puts its name in the warning
    // twice.
    void operator()(ParticleConfig::Color& c, double high, const char* name) {
        for (double* channel : {&c.r, &c.g, &c.b, &c.a}) (*this)(*channel, -high, high, name);
    }
    void note(const char* name) {
        if (!mChanged.empty()) mChanged += ", ";
        mChanged += name;
    }
    void report() const {
        if (!mChanged.empty()) Log::warn("particles: out of range, clamped: " + mChanged);
    }

  private:
    std::string mChanged;
};

// Works in place and must run after the y flip. Variances may be negative: their draw is symmetric
// around zero, so the sign does not alter the spread.
void clampToSaneRanges(ParticleConfig& c) {
    using P = ParticleConfig;
    // A life span of 0 or less skips its clamp, as emissionRate() then gives 0. A NaN life span
    // takes the clamp and ends as 0, with the same effect. A positive one is raised if needed: 100
    // particles living 0.001 s would mean 100000 births a second, at 0.01 s it is 10000.
    Clamp clamp;
    clamp(c.sourceVarianceX, -P::MAX_DISTANCE, P::MAX_DISTANCE, "sourcePositionVariance");
    clamp(c.sourceVarianceY, -P::MAX_DISTANCE, P::MAX_DISTANCE, "sourcePositionVariance");
    // No life span at all means no particles; a life span of a split second means a storm of them.
    if (!(c.lifespan <= 0)) clamp(c.lifespan, P::MIN_LIFESPAN, P::MAX_LIFESPAN, "particleLifeSpan");
    clamp(c.lifespanVariance, -P::MAX_LIFESPAN, P::MAX_LIFESPAN, "particleLifespanVariance");
    clamp(c.startSize, 0, P::MAX_SIZE, "startParticleSize");
    clamp(c.startSizeVariance, -P::MAX_SIZE, P::MAX_SIZE, "startParticleSizeVariance");
    clamp(c.endSize, 0, P::MAX_SIZE, "finishParticleSize");
    clamp(c.endSizeVariance, -P::MAX_SIZE, P::MAX_SIZE, "finishParticleSizeVariance");
    // The groups below share one label each, so two bad angles list "angle or rotation" twice.
    for (double* angle : {&c.emitAngle, &c.emitAngleVariance, &c.rotationStart, &c.rotationStartVariance,
                          &c.rotationEnd, &c.rotationEndVariance})
        clamp(*angle, -P::MAX_ANGLE, P::MAX_ANGLE, "angle or rotation");
    for (double* rate : {&c.speed, &c.speedVariance, &c.gravityX, &c.gravityY, &c.radialAcceleration,
                         &c.radialAccelerationVariance, &c.tangentialAcceleration,
                         &c.tangentialAccelerationVariance, &c.rotatePerSecond, &c.rotatePerSecondVariance})
        clamp(*rate, -P::MAX_RATE, P::MAX_RATE, "speed, gravity, acceleration or turn");
    for (double* radius : {&c.maxRadius, &c.maxRadiusVariance, &c.minRadius, &c.minRadiusVariance})
        clamp(*radius, -P::MAX_DISTANCE, P::MAX_DISTANCE, "radius");
    clamp(c.startColor, 1, "startColor");
    clamp(c.startColorVariance, 1, "startColorVariance");
    clamp(c.endColor, 1, "finishColor");
    clamp(c.endColorVariance, 1, "finishColorVariance");
    // Anything below -1 becomes -1 and still means endless; NaN becomes 0, which is endless too.
    clamp(c.duration, -1, P::MAX_LIFESPAN, "duration");
    clamp.report();
}

// A whole number read as a real, or the fallback when it is not one in range.
int wholeNumber(double v, int low, int high, int fallback) {
    // Written as a negated test so that NaN, for which both comparisons are false, also takes the
    // fallback. The check comes before the cast, as converting a double outside int's range is
    // undefined.
    if (!(v >= low && v <= high)) return fallback;
    return static_cast<int>(v);
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromXml(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root || !sameName(root.name(), "particleEmitterConfig")) return std::nullopt;

    ParticleConfig c;
    // Any type other than exactly 1 counts as a gravity emitter.
    c.emitterType = value(root, "emitterType", 0) == 1 ? EmitterType::RADIAL : EmitterType::GRAVITY;
    c.sourceVarianceX = value(root, "sourcePositionVariance", 0, "x");
    c.sourceVarianceY = value(root, "sourcePositionVariance", 0, "y");
    c.lifespan = value(root, "particleLifeSpan", 1);
    c.lifespanVariance = value(root, "particleLifespanVariance", 0);
    c.startSize = value(root, "startParticleSize", 10);
    c.startSizeVariance = value(root, "startParticleSizeVariance", 0);
    // Without a finish size the particle keeps its start size, so startSize has to be read first.
    // rotationEnd leans on rotationStart in the same way.
    c.endSize = value(root, "finishParticleSize", c.startSize);
    c.endSizeVariance = value(root, "finishParticleSizeVariance", 0);
    c.emitAngle = value(root, "angle", 0);
    c.emitAngleVariance = value(root, "angleVariance", 0);
    c.rotationStart = value(root, "rotationStart", 0);
    c.rotationStartVariance = value(root, "rotationStartVariance", 0);
    c.rotationEnd = value(root, "rotationEnd", c.rotationStart);
    c.rotationEndVariance = value(root, "rotationEndVariance", 0);
    c.speed = value(root, "speed", 0);
    c.speedVariance = value(root, "speedVariance", 0);
    c.gravityX = value(root, "gravity", 0, "x");
    c.gravityY = value(root, "gravity", 0, "y");
    c.radialAcceleration = value(root, "radialAcceleration", 0);
    c.radialAccelerationVariance = value(root, "radialAccelVariance", 0);
    c.tangentialAcceleration = value(root, "tangentialAcceleration", 0);
    c.tangentialAccelerationVariance = value(root, "tangentialAccelVariance", 0);
    c.maxRadius = value(root, "maxRadius", 0);
    c.maxRadiusVariance = value(root, "maxRadiusVariance", 0);
    c.minRadius = value(root, "minRadius", 0);
    c.minRadiusVariance = value(root, "minRadiusVariance", 0);
    c.rotatePerSecond = value(root, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = value(root, "rotatePerSecondVariance", 0);
    c.startColor = color(root, "startColor", c.startColor);
    c.startColorVariance = color(root, "startColorVariance", c.startColorVariance);
    c.endColor = color(root, "finishColor", c.endColor);
    c.endColorVariance = color(root, "finishColorVariance", c.endColorVariance);
    c.duration = value(root, "duration", -1);
    const double count = value(root, "maxParticles", 100);
    // Clamped as a double before the cast, so 1e12 gives 4096 rather than an undefined conversion.
    // NaN gives 0 and still triggers the warning below.
    c.maxParticles = std::isnan(count) ? 0 : static_cast<int>(std::clamp(count, 0.0, double(MAX_PARTICLES)));
    if (c.maxParticles != count) Log::warn("particles: maxParticles out of range, clamped");
    for (auto [factor, name, fallback] :
         {std::tuple{&c.blendFactorSource, "blendFuncSource", 770},
          std::tuple{&c.blendFactorDestination, "blendFuncDestination", 771}}) {
        *factor = wholeNumber(value(root, name, fallback), 0, 0xffff, -1);
        // A value that was no number in range arrives here as -1, which is no known factor, so
        // both kinds of bad input end in the same fallback.
        if (!knownBlendFactor(*factor)) {
            Log::warn(std::string("particles: ") + name + " is no blend factor, the usual one is taken");
            *factor = fallback;
        }
    }

    // Mirrors the vertical axis: an angle of 90 points up in such a file and becomes -90, whose
    // sine is negative and so again points up where y grows downward. Horizontal gravity is not
    // affected.
    if (value(root, "yCoordFlipped", 0) == 1) {
        c.emitAngle = -c.emitAngle;
        c.emitAngleVariance = -c.emitAngleVariance;
        c.gravityY = -c.gravityY;
        c.tangentialAcceleration = -c.tangentialAcceleration;
        c.rotatePerSecond = -c.rotatePerSecond;
    }
    clampToSaneRanges(c);
    return c;
}

}  // namespace platform
