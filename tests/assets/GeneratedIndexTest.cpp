// The generated index must name a file for every key of the embed table and every sound id.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "assets/AssetTestSupport.hpp"

namespace {

using namespace assettest;

// The embed table's keys, written out from the game's design rather than read from the manifest.
std::vector<std::string> embedKeys() {
    // Keys are collected group by group, and the sum in ListsTheWholeEmbedTable follows the same
    // groups, so a key added here needs its number raised there.
    std::vector<std::string> keys;
    const std::vector<std::pair<std::string, int>> atlases = {
        {"Intro", 1}, {"Intro", 2}, {"Select", 1}, {"PopupCommon", 1}, {"PopupGame", 1},
        {"Game", 1},  {"Game", 2},  {"Shop", 1},   {"Eqp", 1},         {"Eqp", 2},
        {"Eqp", 3},   {"Eqp", 4},   {"Eqp", 5},    {"Eqp", 6},         {"Eqp", 7},
        {"Eqp", 8},   {"Bg", 1},    {"Bg", 2},     {"Bg", 3},          {"Bg", 4},
        {"Bg", 5},    {"Arena", 1}, {"Arena", 2},  {"Stage", 1},       {"Stage", 2},
    };
    // Each atlas contributes two keys, its page and its frame list: Shop 1 gives AtlasTextureShop1
    // and AtlasTextureShopXml1. The 25 atlases make 50 keys.
    for (const auto& [name, n] : atlases) {
        keys.push_back("AtlasTexture" + name + std::to_string(n));
        keys.push_back("AtlasTexture" + name + "Xml" + std::to_string(n));
    }
    // Each of the eight dinobots has a skeleton, an atlas text and an atlas page, 24 keys in all.
    for (int i = 1; i <= 8; ++i) {
        std::string code = "D000" + std::to_string(i);
        for (const char* part : {"Json", "Atlas", "AtlasTexture"}) keys.push_back(code + part);
    }
    // Three dinobots also have a separate skill set with its own skeleton, atlas and page, which
    // adds 9 keys.
    for (const char* code : {"D0003", "D0005", "D0008"}) {
        for (const char* part : {"SkillJson", "SkillAtlas", "SkillAtlasTexture"})
            keys.push_back(std::string(code) + part);
    }
    // The keys that follow no pattern. The three D0005 skeletons at the top have no atlas keys of
    // their own, because skeletonAtlases() draws them on D0005Atlas.
    for (const char* k : {"D0005SkillBot01Json",
                          "D0005SkillBot02Json",
                          "D0005SkillTop01Json",
                          "UiAtlas",
                          "UiAtlasTexture",
                          "LoadingBgJson",
                          "MountingJson",
                          "BoxAtlas",
                          "BoxAtlasTexture",
                          "BoxJson",
                          "BattleEffAtlas",
                          "BattleEffAtlasTexture",
                          "BattleEffLastEffJson",
                          "BattleEffMissileJson",
                          "BattleEffHitJson",
                          "BattleEffSkillStartJson",
                          "BattleEffSkillLightJson",
                          "BattleEffSkillSpeedupJson",
                          "BattleEffSkillPowerupJson",
                          "BattleEffSkillDefenseupJson",
                          "BattleEffEnergyBuffJson",
                          "BattleEffItemStartJson",
                          "BattleEffSkillBuffJson",
                          "PowerShootAtlas",
                          "PowerShootAtlasTexture",
                          "PowerShootJson",
                          "ParticleConfigIntro1",
                          "ParticleConfigIntro2",
                          "ParticleConfigMainBot",
                          "ParticleConfigUpg",
                          "ParticleConfigIceShot",
                          "ParticleImgUpg",
                          "logo",
                          "Godo",
                          "exitBgPortrait",
                          "exitBgLandscape",
                          "exitOkKo",
                          "exitOkEn",
                          "exitCancelKo",
                          "exitCancelEn"}) {
        keys.push_back(k);
    }
    return keys;
}

// The music ids are kept apart from the effects so that each list can be counted by itself;
// GivesEverySoundIdAWave looks both up in the same sounds object.
const std::vector<std::string>& musicIds() {
    static const std::vector<std::string> ids = {"BGM_INTRO",   "BGM_BASE",    "BGM_BOSS",   "BGM_VS",
                                                 "BGM_BATTLE0", "BGM_BATTLE1", "BGM_STAGE0", "BGM_SELECT"};
    return ids;
}

// Ids must match the index letter for letter. An id added here also changes two counts in
// GivesEverySoundIdAWave, the one for effects and the total.
const std::vector<std::string>& effectIds() {
    static const std::vector<std::string> ids = {
        "SOUND_BASE_BACK",
        "SOUND_BASE_IN",
        "SOUND_BOSS_CLEAR",
        "SOUND_BOSS_WARN",
        "SOUND_BOX_SHAKE",
        "SOUND_BUY",
        "SOUND_CANCEL",
        "SOUND_CHAR_SELECTED",
        "SOUND_CLICK",
        "SOUND_CLICK_S",
        "SOUND_CRI",
        "SOUND_CRY_BRACHI_LONG_0",
        "SOUND_CRY_BRACHI_LONG_1",
        "SOUND_CRY_BRACHI_SHORT_0",
        "SOUND_CRY_PTERA_LONG_0",
        "SOUND_CRY_TYRANO_LONG_0",
        "SOUND_CRY_TYRANO_LONG_1",
        "SOUND_CRY_TYRANO_SHORT_0",
        "SOUND_CRY_TYRANO_SHORT_1",
        "SOUND_DEV_UPG",
        "SOUND_DIE",
        "SOUND_DUZI_WALK0",
        "SOUND_DRAW",
        "SOUND_D_ATT_0",
        "SOUND_D_ATT_1",
        "SOUND_D_ATT_3",
        "SOUND_D_CHARGE",
        "SOUND_D_DASH",
        "SOUND_D_DEF_DASH",
        "SOUND_D_HIT",
        "SOUND_D_LASER",
        "SOUND_D_SLIDEOUT0",
        "SOUND_D_SLIDEOUT1",
        "SOUND_D_S_ATT",
        "SOUND_EQP_INTER",
        "SOUND_EQP_REMOVE",
        "SOUND_GAMEOVER",
        "SOUND_ICE0",
        "SOUND_ICE1",
        "SOUND_INTERLOAD",
        "SOUND_LAND",
        "SOUND_LASER_READY",
        "SOUND_LEVELUP",
        "SOUND_MISS_1",
        "SOUND_MISS_S_0",
        "SOUND_MISS_S_1",
        "SOUND_MOUNT1",
        "SOUND_NUM_UP",
        "SOUND_POP_CLOSE",
        "SOUND_POP_OPEN",
        "SOUND_POWERUP",
        "SOUND_POWER_ON",
        "SOUND_POWER_READY",
        "SOUND_POWER_SHOOT",
        "SOUND_READY_START",
        "SOUND_SELECT_EFF",
        "SOUND_SELL",
        "SOUND_SHOP_INTER",
        "SOUND_STAGE_BTN",
        "SOUND_STAGE_OPEN",
        "SOUND_STAR",
        "SOUND_START",
        "SOUND_SUPER_CANCEL",
        "SOUND_SUPER_ON",
        "SOUND_TIER_UP",
        "SOUND_UPG",
        "SOUND_UPG_END",
        "SOUND_UP_EQP_CLICK",
        "SOUND_UP_EQP_ING",
        "SOUND_VS",
        "SOUND_WARN",
        "SOUND_WATER_DROP",
        "SOUND_WAVE_0",
        "SOUND_WAVE_1",
        "SOUND_WIND_0",
        "SOUND_WIND_1",
        "SOUND_WING",
    };
    return ids;
}

// Index entries may be relative to the generated folder or absolute. The absolute case is needed
// for Godo, whose entry equals the installed font's path.
fs::path resolve(const std::string& path) {
    fs::path p(path);
    return p.is_absolute() ? p : generatedDir() / p;
}

TEST(GeneratedIndex, ListsTheWholeEmbedTable) {
    std::vector<std::string> keys = embedKeys();
    // One term per group: 50 for atlases, 24 for dinobots, 9 for skill sets, then the single keys
    // as 3 for the extra D0005 skeletons, 4 for the UI set, 3 for the box, 13 for battle effects,
    // 3 for the power shot, 5 particle configs, 3 for the particle image, logo and font, and 6
    // exit pictures. The total is 123.
    EXPECT_EQ(keys.size(), 50u + 24u + 9u + 3u + 4u + 3u + 13u + 3u + 5u + 3u + 6u);
    for (const std::string& key : keys) {
        // Asserted because the next line reads the entry, and a const json object must not be
        // indexed with a missing key.
        ASSERT_TRUE(index().contains(key)) << key << " has no generated file";
        fs::path file = resolve(index()[key].get<std::string>());
        EXPECT_TRUE(fs::is_regular_file(file)) << key << " -> " << file;
        // A file that exists but holds no bytes fails as well.
        EXPECT_GT(fs::file_size(file), 0u) << key;
    }
}

// The reverse of ListsTheWholeEmbedTable: that test finds missing keys, this one finds surplus
// ones. When both pass, the index holds the embed keys plus the two objects added below and
// nothing else.
TEST(GeneratedIndex, HoldsNothingBeyondTheTable) {
    std::set<std::string> expected;
    for (const std::string& k : embedKeys()) expected.insert(k);
    // sounds and fonts are objects that map ids to paths, not files, so embedKeys() leaves them
    // out and they are allowed here by hand.
    expected.insert("sounds");
    expected.insert("fonts");
    for (const auto& [key, value] : index().items())
        EXPECT_TRUE(expected.count(key)) << "unexpected key " << key;
}

TEST(GeneratedIndex, GivesEverySoundIdAWave) {
    const nlohmann::json& sounds = index()["sounds"];
    EXPECT_EQ(musicIds().size(), 8u);
    EXPECT_EQ(effectIds().size(), 77u);
    // 8 music ids and 77 effects make 85. Together with the lookups below, this exact size means
    // that the index has no sound outside the two lists.
    EXPECT_EQ(sounds.size(), 85u);
    // Looping over pointers runs the same checks on both lists without copying them.
    for (const auto* ids : {&musicIds(), &effectIds()}) {
        for (const std::string& id : *ids) {
            // A missing id ends the test here, before its path is read from the const object.
            ASSERT_TRUE(sounds.contains(id)) << id;
            EXPECT_TRUE(fs::is_regular_file(generatedDir() / sounds[id].get<std::string>())) << id;
        }
    }
}

// Fonts are not generated: the index only points at files already installed on the machine, so
// this test depends on the machine where the index was made.
TEST(GeneratedIndex, PointsTheFontFamiliesAtInstalledFonts) {
    const nlohmann::json& fonts = index()["fonts"];
    for (const char* family : {"godo", "Verdana"}) {
        ASSERT_TRUE(fonts.contains(family)) << family;
        fs::path path = fonts[family].get<std::string>();
        // A relative path would be looked up from the working directory, so only an absolute one
        // finds the font wherever the program is started.
        EXPECT_TRUE(path.is_absolute());
        EXPECT_TRUE(fs::is_regular_file(path)) << path;
    }
    // The font is reachable in two ways, as an embed key and as a family name in lower case; both
    // entries must hold the same path.
    EXPECT_EQ(index()["Godo"], fonts["godo"]);
}

}  // namespace
