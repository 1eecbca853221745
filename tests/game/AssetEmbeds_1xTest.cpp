/*
 * Checks the table that turns asset names into files and kinds, first on the generated index and
 * then on small indexes written on the spot. The table is static: load() fills it from a folder's
 * index.json, and the lookups by key, font family or sound id all read from it. The first three
 * tests do not call load() and count on the table being filled before they start. A failed load()
 * empties it, so the order of loads and lookups within a test matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "UiTestEnv.hpp"
#include "manager/SoundMgr.hpp"
#include "platform/settings/Settings.hpp"

namespace {

using AssetEmbeds_1xTest = UiTestEnv;

TEST_F(AssetEmbeds_1xTest, ReadsTheGeneratedIndex) {
    EXPECT_TRUE(AssetEmbeds_1x::loaded());
    EXPECT_EQ(AssetEmbeds_1x::kindOf("AtlasTextureIntro1"), AssetKind::BITMAP);
    EXPECT_EQ(AssetEmbeds_1x::kindOf("AtlasTextureIntroXml1"), AssetKind::ATLAS_XML);
    EXPECT_EQ(AssetEmbeds_1x::kindOf("D0003SkillJson"), AssetKind::SKELETON_JSON);
    EXPECT_EQ(AssetEmbeds_1x::kindOf("D0003SkillAtlas"), AssetKind::SKELETON_ATLAS);
    EXPECT_EQ(AssetEmbeds_1x::kindOf("ParticleConfigIntro2"), AssetKind::PARTICLE_CONFIG);
    EXPECT_EQ(AssetEmbeds_1x::kindOf("Godo"), AssetKind::FONT);
    EXPECT_EQ(AssetEmbeds_1x::kindOf("sounds"), AssetKind::NONE);  // a list, not an asset
    EXPECT_EQ(AssetEmbeds_1x::kindOf("nothing"), AssetKind::NONE);
    EXPECT_TRUE(AssetEmbeds_1x::fileOf("nothing").empty());
    // A key without a file also fails here, because fileOf() then gives an empty path, and that
    // does not exist.
    for (const auto& key : AssetEmbeds_1x::keys())
        EXPECT_TRUE(std::filesystem::exists(AssetEmbeds_1x::fileOf(key))) << key;
}

TEST_F(AssetEmbeds_1xTest, EverySoundOfTheGameHasAFile) {
    for (const char* id : SoundMgr::MUSIC_IDS)
        EXPECT_TRUE(std::filesystem::exists(AssetEmbeds_1x::soundFile(id))) << id;
    for (const char* id : SoundMgr::EFFECT_IDS)
        EXPECT_TRUE(std::filesystem::exists(AssetEmbeds_1x::soundFile(id))) << id;
    // The same total that ManifestTest expects of the manifest's sounds, so the two numbers change
    // together.
    EXPECT_EQ(AssetEmbeds_1x::soundIds().size(), 85u);
    // An unknown id gives an empty path, which a caller has to test for.
    EXPECT_TRUE(AssetEmbeds_1x::soundFile("SOUND_NONE").empty());
}

TEST_F(AssetEmbeds_1xTest, LoadingMakesTheFontFamiliesKnown) {
    // Fonts go by two names: fontFile() takes the family, godo, while fileOf() takes the index
    // key, Godo. Both must lead to the same file, and the registry must know it by the family.
    const auto godo = AssetEmbeds_1x::fontFile("godo");
    ASSERT_FALSE(godo.empty());
    EXPECT_EQ(platform::FontRegistry::fileFor("godo"), godo);
    EXPECT_EQ(platform::FontRegistry::fileFor("Verdana"), AssetEmbeds_1x::fontFile("Verdana"));
    EXPECT_EQ(AssetEmbeds_1x::fileOf("Godo"), godo);
}

TEST_F(AssetEmbeds_1xTest, AMissingOrBrokenIndexLeavesAnEmptyTable) {
    // A failed load does not keep the earlier table: nothing is loaded and no keys are left.
    EXPECT_FALSE(AssetEmbeds_1x::load(storagePath("no-such-folder")));
    EXPECT_FALSE(AssetEmbeds_1x::loaded());
    EXPECT_TRUE(AssetEmbeds_1x::keys().empty());

    const auto folder = storagePath("broken");
    std::filesystem::create_directories(folder);
    // The first text is no JSON at all; the other two are valid JSON, but an array and a string
    // instead of an object.
    for (const char* text : {"not json", "[1, 2]", "\"text\""}) {
        // Each round replaces the file, and the temporary stream closes at the end of the
        // statement, so load() sees the full text.
        std::ofstream(folder / "index.json") << text;
        EXPECT_FALSE(AssetEmbeds_1x::load(folder)) << text;
        EXPECT_TRUE(AssetEmbeds_1x::keys().empty()) << text;
    }
    // Entries that are no file names are skipped; the rest is used.
    std::ofstream(folder / "index.json") << R"({"logo": 5, "empty": "", "ok": "ok.png", "sounds": [1]})";
    ASSERT_TRUE(AssetEmbeds_1x::load(folder));
    EXPECT_EQ(AssetEmbeds_1x::keys(), std::vector<std::string>{"ok"});
    // The name is joined to the folder without looking whether the file is there. ok.png is not
    // written in this test, so fileOf() answers while create() gives nothing.
    EXPECT_EQ(AssetEmbeds_1x::fileOf("ok"), folder / "ok.png");
    EXPECT_FALSE(AssetEmbeds_1x::create("ok"));  // named but not there
}

TEST_F(AssetEmbeds_1xTest, TheFolderComesFromTheSettingOrTheBuildDefault) {
    // With nothing set, the argument comes back as the default. This has to run before the setting
    // is stored, which then wins over the same argument.
    EXPECT_EQ(AssetEmbeds_1x::folderFromSettings("/build/assets/generated"), "/build/assets/generated");
    platform::Settings::instance().set(AssetEmbeds_1x::FOLDER_SETTING, "/elsewhere/assets");
    EXPECT_EQ(AssetEmbeds_1x::folderFromSettings("/build/assets/generated"), "/elsewhere/assets");
}

}  // namespace
