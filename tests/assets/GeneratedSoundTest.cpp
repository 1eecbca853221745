// Generated sounds and particle emitters.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include <pugixml.hpp>

#include "assets/AssetTestSupport.hpp"

namespace {

using namespace assettest;

// Reads generated WAV files and particle emitter XML and checks their format and limits. readWave
// decodes a file already held in memory, using le16 and le32 for the header fields and samples,
// and the sound test applies length limits chosen by the sound's id. The emitter test works
// separately, through pugixml.
struct Wave {
    bool pcm16Mono22050 = false;
    double seconds = 0;
    int peak = 0;
};

// Goes through unsigned char so that bytes from 0x80 up are not sign-extended into the higher
// bits. The bytes 22 56 00 00 (hex) give 0x5622, which is 22050. The caller must ensure that at +
// 3 is inside the string.
std::uint32_t le32(const std::string& b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t le16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

Wave readWave(const std::string& bytes) {
    Wave w;
    // Input that is too short or has the wrong tags returns the default Wave, whose false flag and
    // zero peak fail the test.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0)
        return w;
    // Offsets are fixed, so the data chunk must start at byte 36 and its size must cover exactly
    // the rest of the file; an extra chunk clears the flag.
    w.pcm16Mono22050 = le16(bytes, 20) == 1 && le16(bytes, 22) == 1 && le32(bytes, 24) == 22050 &&
                       le16(bytes, 34) == 16 && bytes.compare(36, 4, "data") == 0 &&
                       le32(bytes, 40) == bytes.size() - 44;
    size_t samples = (bytes.size() - 44) / 2;
    // 44100 data bytes are 22050 samples, or 1.0 second. This holds only for the format checked
    // above.
    w.seconds = static_cast<double>(samples) / 22050.0;
    for (size_t i = 0; i < samples; ++i) {
        auto s = static_cast<std::int16_t>(le16(bytes, 44 + i * 2));
        // Widening to int before abs lets -32768 become 32768, which would not fit in 16 bits.
        w.peak = std::max(w.peak, std::abs(static_cast<int>(s)));
    }
    return w;
}

TEST(GeneratedSound, EffectsAreShortTonesAndMusicLoopsLonger) {
    std::set<std::string> seen;
    for (const auto& [id, path] : index()["sounds"].items()) {
        SCOPED_TRACE(id);
        std::string bytes = readFile(generatedDir() / path.get<std::string>());
        Wave w = readWave(bytes);
        EXPECT_TRUE(w.pcm16Mono22050);
        EXPECT_GT(w.peak, 8000) << "audible";
        EXPECT_TRUE(seen.insert(bytes).second) << "sounds exactly like another id";
        // Music has both limits. The two late-starting sounds have only a minimum, which leaves
        // 0.3 seconds after their start: 1.3 - 1.0 and 1.0 - 0.7.
        if (id.rfind("BGM_", 0) == 0) {
            EXPECT_GE(w.seconds, 3.0);
            EXPECT_LE(w.seconds, 20.0);
        } else if (id == "SOUND_STAGE_OPEN" || id == "SOUND_WING") {
            // Played from 1000 ms and 700 ms in: they must outlast their start.
            EXPECT_GE(w.seconds, id == "SOUND_STAGE_OPEN" ? 1.3 : 1.0);
        } else {
            EXPECT_GE(w.seconds, 0.1);
            EXPECT_LE(w.seconds, 0.6);
        }
    }
    // Counts distinct file contents, so a duplicate lowers this number too. Adding or removing a
    // sound means changing it.
    EXPECT_EQ(seen.size(), 85u);
}

TEST(GeneratedParticles, EmittersAreDesignerFiles) {
    for (const char* key : {"ParticleConfigIntro1", "ParticleConfigIntro2", "ParticleConfigMainBot",
                            "ParticleConfigUpg", "ParticleConfigIceShot"}) {
        SCOPED_TRACE(key);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(readFile(generatedDir() / index()[key].get<std::string>()).c_str()));
        pugi::xml_node root = doc.child("particleEmitterConfig");
        ASSERT_TRUE(root);
        // pugixml returns empty nodes and a value of 0 for missing elements, so an absent field
        // fails here without a crash.
        EXPECT_GT(root.child("maxParticles").attribute("value").as_float(), 0);
        EXPECT_GT(root.child("particleLifeSpan").attribute("value").as_float(), 0);
        // Only the presence of these elements is checked, not their values.
        for (const char* field :
             {"emitterType", "speed", "angle", "gravity", "radialAcceleration", "tangentialAcceleration",
              "startParticleSize", "finishParticleSize", "startColor", "finishColor", "startColorVariance",
              "blendFuncSource", "blendFuncDestination", "duration", "sourcePositionVariance"}) {
            EXPECT_TRUE(root.child(field)) << field;
        }
        EXPECT_TRUE(root.child("startColor").attribute("alpha"));
        EXPECT_TRUE(root.child("gravity").attribute("y"));
    }
}

}  // namespace
