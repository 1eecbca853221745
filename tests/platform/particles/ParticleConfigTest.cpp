/*
 * Checks how particle settings read from XML are made fit for use before a particle system runs on
 * them. Numbers out of range are clamped, blend factors that are not known fall back to the
 * default, and ordinary values pass unchanged and without a warning. The fixture collects warnings
 * through the log sink, so a test can count them per document. The last test runs a system on such
 * settings to show that one huge step stays bounded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.hpp"
#include "platform/particles/ParticleConfig.hpp"
#include "platform/particles/ParticleSystem.hpp"

namespace {

using platform::ParticleConfig;

// Wraps the elements in the root that fromXml expects, so a case names only the setting it is
// about; the others keep their defaults.
std::string pex(const std::string& body) {
    return "<particleEmitterConfig>" + body + "</particleEmitterConfig>";
}

class ParticleConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        platform::Log::setSink([this](const std::string& level, const std::string& text) {
            if (level == "warn") mWarnings.push_back(text);
        });
    }
    void TearDown() override { platform::Log::setSink(nullptr); }
    std::vector<std::string> mWarnings;
};

TEST_F(ParticleConfigTest, ValuesOutOfRangeAreClampedWithAWarning) {
    struct Case {
        const char* body;
        // A member pointer lets one table check different fields with the same loop.
        double ParticleConfig::*field;
        double expected;
    };
    // An infinity goes to the bound on its own side, but nan has no side and becomes 0. A tiny
    // lifespan is raised to the minimum, which keeps the birth rate, particles divided by
    // lifespan, from growing without limit.
    const Case cases[] = {
        {R"(<startParticleSize value="24800"/>)", &ParticleConfig::startSize, ParticleConfig::MAX_SIZE},
        {R"(<startParticleSize value="nan"/>)", &ParticleConfig::startSize, 0},
        {R"(<finishParticleSizeVariance value="-1e9"/>)", &ParticleConfig::endSizeVariance,
         -ParticleConfig::MAX_SIZE},
        {R"(<particleLifeSpan value="1e-20"/>)", &ParticleConfig::lifespan, ParticleConfig::MIN_LIFESPAN},
        {R"(<particleLifeSpan value="inf"/>)", &ParticleConfig::lifespan, ParticleConfig::MAX_LIFESPAN},
        {R"(<speed value="-inf"/>)", &ParticleConfig::speed, -ParticleConfig::MAX_RATE},
        {R"(<maxRadius value="1e300"/>)", &ParticleConfig::maxRadius, ParticleConfig::MAX_DISTANCE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        mWarnings.clear();
        auto config = ParticleConfig::fromXml(pex(c.body));
        ASSERT_TRUE(config);
        EXPECT_EQ((*config).*c.field, c.expected);
        // One bad value gives exactly one warning, so the settings left out of the body give none.
        EXPECT_EQ(mWarnings.size(), 1u);
    }
}

TEST_F(ParticleConfigTest, CountsAndBlendFactorsOutOfRangeAreReplaced) {
    struct Case {
        const char* body;
        int maxParticles;
        int source;
    };
    // 1e10 does not fit a 32-bit int, so it has to be limited before it is converted. Blend
    // factors are codes, not amounts: 12345 is replaced by the default 770 and not moved to the
    // nearest bound, while 774 is kept. Where maxParticles is absent, 100 is its default.
    const Case cases[] = {
        {R"(<maxParticles value="1e10"/>)", ParticleConfig::MAX_PARTICLES, 770},
        {R"(<maxParticles value="100000000"/>)", ParticleConfig::MAX_PARTICLES, 770},
        {R"(<maxParticles value="-5"/>)", 0, 770},
        {R"(<blendFuncSource value="1e10"/>)", 100, 770},
        {R"(<blendFuncSource value="12345"/>)", 100, 770},
        {R"(<blendFuncSource value="774"/>)", 100, 774},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        auto config = ParticleConfig::fromXml(pex(c.body));
        ASSERT_TRUE(config);
        EXPECT_EQ(config->maxParticles, c.maxParticles);
        EXPECT_EQ(config->blendFactorSource, c.source);
    }
}

TEST_F(ParticleConfigTest, AUsualFileIsTakenAsItIsWithoutWarnings) {
    auto config = ParticleConfig::fromXml(pex(R"(<maxParticles value="300"/><particleLifeSpan value="0.8"/>)"
                                              R"(<startParticleSize value="40"/><speed value="120"/>)"));
    ASSERT_TRUE(config);
    EXPECT_EQ(config->maxParticles, 300);
    EXPECT_EQ(config->lifespan, 0.8);
    EXPECT_EQ(config->startSize, 40);
    EXPECT_TRUE(mWarnings.empty());
}

// However long a step, one step tries no more births than the system holds.
TEST_F(ParticleConfigTest, ALongStepEndsAndFillsTheSystemOnce) {
    auto config =
        ParticleConfig::fromXml(pex(R"(<maxParticles value="10"/><particleLifeSpan value="0.01"/>)"));
    ASSERT_TRUE(config);
    platform::ParticleSystem system(*config, nullptr);
    system.start();
    // Ten particles living 0.01 s mean 1000 births a second, so this step would owe 1e12 births if
    // they were all tried.
    system.advanceTime(1e9);
    EXPECT_LE(system.numParticles(), 10);
    // start() without a duration has no end, so even this step leaves the system emitting.
    EXPECT_TRUE(system.isEmitting());
}

}  // namespace
