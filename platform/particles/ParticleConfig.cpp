#include "platform/particles/ParticleConfig.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {

namespace {

bool sameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The designer's files are not consistent about case ("FinishParticleSizeVariance").
pugi::xml_node child(const pugi::xml_node& root, const char* name) {
    for (pugi::xml_node n : root.children())
        if (sameName(n.name(), name)) return n;
    return {};
}

double value(const pugi::xml_node& root, const char* name, double fallback, const char* attribute = "value") {
    pugi::xml_node n = child(root, name);
    if (!n) return fallback;
    pugi::xml_attribute a = n.attribute(attribute);
    return a ? a.as_double(fallback) : fallback;
}

ParticleConfig::Color color(const pugi::xml_node& root, const char* name, ParticleConfig::Color fallback) {
    pugi::xml_node n = child(root, name);
    if (!n) return fallback;
    return {n.attribute("red").as_double(fallback.r), n.attribute("green").as_double(fallback.g),
            n.attribute("blue").as_double(fallback.b), n.attribute("alpha").as_double(fallback.a)};
}

}  // namespace

std::optional<ParticleConfig> ParticleConfig::fromXml(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (!root || !sameName(root.name(), "particleEmitterConfig")) return std::nullopt;

    ParticleConfig c;
    c.emitterType = value(root, "emitterType", 0) == 1 ? EmitterType::RADIAL : EmitterType::GRAVITY;
    c.sourceVarianceX = value(root, "sourcePositionVariance", 0, "x");
    c.sourceVarianceY = value(root, "sourcePositionVariance", 0, "y");
    c.lifespan = value(root, "particleLifeSpan", 1);
    c.lifespanVariance = value(root, "particleLifespanVariance", 0);
    c.startSize = value(root, "startParticleSize", 10);
    c.startSizeVariance = value(root, "startParticleSizeVariance", 0);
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
    c.maxParticles = std::max(0, int(value(root, "maxParticles", 100)));
    c.duration = value(root, "duration", -1);
    c.blendFactorSource = int(value(root, "blendFuncSource", 770));
    c.blendFactorDestination = int(value(root, "blendFuncDestination", 771));

    if (value(root, "yCoordFlipped", 0) == 1) {
        c.emitAngle = -c.emitAngle;
        c.emitAngleVariance = -c.emitAngleVariance;
        c.gravityY = -c.gravityY;
        c.tangentialAcceleration = -c.tangentialAcceleration;
        c.rotatePerSecond = -c.rotatePerSecond;
    }
    return c;
}

}  // namespace platform
