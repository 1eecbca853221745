#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Log.hpp"
#include "platform/skeleton/Atlas.hpp"
#include "platform/skeleton/SkeletonJson.hpp"

// The hero fixture: a small robot skeleton (tests/fixtures/skeleton/hero.json) on a 256x128
// page whose regions are painted in plain colours, so a drawn pixel tells which part it is.
namespace skeletontest {

/// One display frame.
constexpr double kFrame = 1.0 / 60;

/// Captures the log for the life of the object (expected warnings stay out of the test output).
struct MuteLog {
    std::vector<std::string> lines;
    MuteLog() {
        platform::Log::setSink([this](const std::string&, const std::string& m) { lines.push_back(m); });
    }
    ~MuteLog() {
        platform::Log::setSink(nullptr);
        platform::Log::resetOnce();
    }
    MuteLog(const MuteLog&) = delete;
    MuteLog& operator=(const MuteLog&) = delete;
};

inline std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(DINO_FIXTURES_DIR) + "/skeleton/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline const std::map<std::string, std::uint32_t>& heroColours() {
    static const std::map<std::string, std::uint32_t> colours = {
        {"body", 0x3060E0},           {"head", 0xF08020}, {"head_red", 0xE02020},   {"shadow", 0x202020},
        {"tail", 0x30B040},           {"arm", 0xF0E040},  {"eye_closed", 0xFFFFFF}, {"a12_head_0", 0xC03030},
        {"a12_head_0_red", 0xFF0000}, {"cape", 0x9040C0}, {"badge", 0x00E0E0},
    };
    return colours;
}

/// The page picture: every region's footprint filled with its colour, a darker rim around it.
inline platform::TexturePtr heroPage() {
    const std::string atlasText = readFixture("hero.atlas");
    platform::Atlas layout(atlasText, platform::Texture::sizeOnly(256, 128));
    const int w = 256, h = 128;
    std::vector<std::uint8_t> rgba(size_t(w) * h * 4, 0);
    for (const platform::AtlasRegion& r : layout.regions()) {
        std::uint32_t c = heroColours().at(r.name);
        for (int y = r.y; y < r.y + r.packedHeight(); ++y)
            for (int x = r.x; x < r.x + r.packedWidth(); ++x) {
                bool rim =
                    x == r.x || y == r.y || x == r.x + r.packedWidth() - 1 || y == r.y + r.packedHeight() - 1;
                double k = rim ? 0.6 : 1.0;
                std::uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
                p[0] = std::uint8_t(((c >> 16) & 0xFF) * k);
                p[1] = std::uint8_t(((c >> 8) & 0xFF) * k);
                p[2] = std::uint8_t((c & 0xFF) * k);
                p[3] = 255;
            }
    }
    return platform::Texture::fromPixels(w, h, rgba);
}

inline platform::AtlasPtr heroAtlas(bool withPixels = true) {
    return std::make_shared<platform::Atlas>(readFixture("hero.atlas"),
                                             withPixels ? heroPage() : platform::Texture::sizeOnly(256, 128));
}

inline platform::SkeletonDataPtr heroData(const platform::AtlasPtr& atlas) {
    platform::SkeletonJson json(atlas);
    return json.readSkeletonData(readFixture("hero.json"), "hero");
}

}  // namespace skeletontest
