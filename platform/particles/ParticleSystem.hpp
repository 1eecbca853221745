#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation/IAnimatable.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/particles/Particle.hpp"
#include "platform/particles/ParticleConfig.hpp"
#include "platform/render/Painter.hpp"
#include "platform/textures/Texture.hpp"

namespace platform {

struct TweenAccessor;

/// Particles of one texture, emitted as a designer configuration says and moved on the
/// animation clock. Particles live in the system's own space, so moving the emitter leaves
/// a trail of the ones already out. `stop` ends the emission and lets the live particles
/// live out their lives. The particle limit can change at any time (and be tweened): a
/// lower limit stops births until enough particles have died. Random draws come from a
/// source that tests can replace. Particle systems take no touches.
class ParticleSystem : public DisplayObject, public IAnimatable {
  public:
    using RandomSource = std::function<double()>;  // uniform in [0, 1)

    ParticleSystem(ParticleConfig config, TexturePtr texture);
    /// From a ".pex" text; none when the text is not a configuration.
    static std::shared_ptr<ParticleSystem> fromXml(std::string_view xml, TexturePtr texture);

    /// Starts emitting for `duration` seconds (default: the configuration's, or until stopped).
    void start(double duration = 0);
    /// Ends the emission; with `clearParticles` the live particles vanish too.
    void stop(bool clearParticles = false);
    void clear() { mParticles.clear(); }
    bool isEmitting() const { return mEmitting; }

    double emitterX() const { return mEmitterX; }
    double emitterY() const { return mEmitterY; }
    void setEmitterX(double x) { mEmitterX = x; }
    void setEmitterY(double y) { mEmitterY = y; }
    void setEmitterPosition(double x, double y) {
        mEmitterX = x;
        mEmitterY = y;
    }

    int numParticles() const { return static_cast<int>(mParticles.size()); }
    int maxNumParticles() const { return mMaxParticles; }
    void setMaxNumParticles(int count) { mMaxParticles = count < 0 ? 0 : count; }
    double emissionRate() const { return mEmissionRate; }
    void setEmissionRate(double perSecond) { mEmissionRate = perSecond > 0 ? perSecond : 0; }
    const std::vector<Particle>& particles() const { return mParticles; }
    const ParticleConfig& config() const { return mConfig; }
    const TexturePtr& texture() const { return mTexture; }

    void setRandomSource(RandomSource source);

    void advanceTime(double seconds) override;

    /// The extent of the live particles (the emitter point when there are none).
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint, bool forTouch = true) override;
    void render(Painter& painter, double parentAlpha) override;

  private:
    void spawn(double age);
    void advanceParticle(Particle& p, double seconds) const;
    double spread(double value, double variance);

    ParticleConfig mConfig;
    TexturePtr mTexture;
    std::vector<Particle> mParticles;
    std::vector<MeshVertex> mVertices;
    std::vector<int> mIndices;
    RandomSource mRandom;
    double mEmitterX = 0, mEmitterY = 0;
    double mEmissionRate;
    double mEmissionDue = 0;   // seconds of emission not yet turned into particles
    double mEmissionLeft = 0;  // seconds the emitter still runs
    int mMaxParticles;
    bool mEmitting = false;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

/// Adds "maxNumParticles" (cut to a whole number), "emissionRate", "emitterX" and "emitterY".
bool resolveTweenProperty(ParticleSystem* system, std::string_view name, TweenAccessor& out);

}  // namespace platform
