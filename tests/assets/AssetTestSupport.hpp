#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include "platform/net/Picture.hpp"

namespace assettest {

namespace fs = std::filesystem;

/// The folder the build generated.
inline fs::path generatedDir() {
    return fs::path(DINO_ASSETS_DIR);
}
inline fs::path manifestDir() {
    return fs::path(DINO_SOURCE_DIR) / "assets" / "manifest";
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline const nlohmann::json& index() {
    static const nlohmann::json parsed = nlohmann::json::parse(readFile(generatedDir() / "index.json"));
    return parsed;
}

/// A fresh folder removed at the end of the test.
class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        mPath = fs::temp_directory_path() / ("dino_assets_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return mPath; }

  private:
    fs::path mPath;
};

/// Which atlas each generated skeleton is drawn on, as the animation cache builds them: a set's
/// skeletons on its own atlas, the Mosasaurus's three super extras on its dinobot atlas.
inline const std::vector<std::pair<std::string, std::string>>& skeletonAtlases() {
    static const std::vector<std::pair<std::string, std::string>> list = [] {
        std::vector<std::pair<std::string, std::string>> l;
        for (int i = 1; i <= 8; ++i)
            l.emplace_back("D000" + std::to_string(i) + "Json", "D000" + std::to_string(i) + "Atlas");
        for (const char* c : {"D0003", "D0005", "D0008"})
            l.emplace_back(std::string(c) + "SkillJson", std::string(c) + "SkillAtlas");
        for (const char* k : {"D0005SkillBot01Json", "D0005SkillBot02Json", "D0005SkillTop01Json"})
            l.emplace_back(k, "D0005Atlas");
        l.emplace_back("LoadingBgJson", "UiAtlas");
        l.emplace_back("MountingJson", "UiAtlas");
        l.emplace_back("BoxJson", "BoxAtlas");
        for (const char* k :
             {"BattleEffLastEffJson", "BattleEffMissileJson", "BattleEffHitJson", "BattleEffSkillStartJson",
              "BattleEffSkillLightJson", "BattleEffSkillSpeedupJson", "BattleEffSkillPowerupJson",
              "BattleEffSkillDefenseupJson", "BattleEffEnergyBuffJson", "BattleEffItemStartJson",
              "BattleEffSkillBuffJson"}) {
            l.emplace_back(k, "BattleEffAtlas");
        }
        l.emplace_back("PowerShootJson", "PowerShootAtlas");
        return l;
    }();
    return list;
}

/// A PNG's width and height, read from its header without decoding the picture; 0,0 when unreadable.
inline std::pair<int, int> pngSize(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(24, '\0');
    if (!in.read(head.data(), 24) || head.compare(1, 3, "PNG") != 0) return {0, 0};
    auto big = [&](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(head[at + i]);
        return v;
    };
    return {big(16), big(20)};
}

using PagePtr = std::shared_ptr<const platform::Picture>;

/// A PNG as RGBA pixels, decoded by the platform; null when it does not load.
inline PagePtr loadPng(const fs::path& path) {
    auto picture = platform::Picture::fromFile(path);
    if (!picture) return nullptr;
    return std::make_shared<const platform::Picture>(std::move(*picture));
}

inline std::uint8_t alphaAt(const platform::Picture* p, int x, int y) {
    return p->rgba[(static_cast<size_t>(y) * static_cast<size_t>(p->width) + static_cast<size_t>(x)) * 4 + 3];
}

}  // namespace assettest
