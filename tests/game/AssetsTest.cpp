/*
 * Checks the static Assets store: which embed keys exist, when textures and atlases are made, what
 * a release disposes and what a caller gets for something absent. Two stores have to stay in step,
 * the texture cache and the built atlases, so the tests free through one and look at the other.
 * The usual path is to build on first use, keep a pointer to the old texture, release, then ask
 * that pointer whether it was disposed and whether the next request gives a new object.
 * Placeholder textures are recognised by drawing them and reading pixels, and the warnings
 * collected by the environment show that each problem is reported once.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "UiTestEnv.hpp"
#include "gameManager/DataMgr.hpp"
#include "platform/display/Image.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "support/HeadlessStage.hpp"

using platform::TextureAtlasPtr;
using platform::TexturePtr;

namespace {

// The helpers are static because the state they look at belongs to Assets, not to the fixture.
// Tests that count disposals take a snapshot with builtTextures, release something, then pass the
// same snapshot to disposedCount.
class AssetsTest : public UiTestEnv {
  protected:
    // The texture of every atlas built now, to watch which ones a release disposes.
    static std::map<Assets::AtlasId, TexturePtr> builtTextures() {
        // The map holds the textures themselves, so they can still be asked after Assets has let
        // go of them.
        std::map<Assets::AtlasId, TexturePtr> out;
        for (int i = 0; i < Assets::ATLAS_COUNT; ++i) {
            const auto id = Assets::AtlasId(i);
            // getAtlas builds an atlas that is absent, so without the isAtlasBuilt check this
            // snapshot would itself build the whole set.
            if (Assets::isAtlasBuilt(id)) out[id] = Assets::getAtlas(id)->texture();
        }
        return out;
    }
    static void buildAll() {
        for (int i = 0; i < Assets::ATLAS_COUNT; ++i) Assets::getAtlas(Assets::AtlasId(i));
    }
    static int disposedCount(const std::map<Assets::AtlasId, TexturePtr>& textures) {
        int count = 0;
        for (const auto& [id, texture] : textures) count += texture->disposed() ? 1 : 0;
        return count;
    }
};

TEST_F(AssetsTest, EveryKeyTheGameAsksForIsInTheEmbedTable) {
    const auto keys = Assets::expectedKeys();
    // The terms add up to 123 keys. The size catches a key dropped from the expected list, while
    // the loop below catches one that is listed but not embedded.
    EXPECT_EQ(keys.size(), 50u + 24 + 9 + 8 + 18 + 5 + 3 + 6);
    for (const auto& key : keys) EXPECT_TRUE(AssetEmbeds_1x::has(key)) << key;
    EXPECT_EQ(Assets::atlasTextureKey(Assets::INTRO1), "AtlasTextureIntro1");
    // The number comes last, after Xml: the atlas Stage2 gives AtlasTextureStageXml2, not
    // AtlasTextureStage2Xml.
    EXPECT_EQ(Assets::atlasXmlKey(Assets::STAGE2), "AtlasTextureStageXml2");
    EXPECT_EQ(Assets::atlasXmlKey(Assets::POPUP_COMMON1), "AtlasTexturePopupCommonXml1");
    EXPECT_EQ(Assets::atlasTextureKey(Assets::EQP8), "AtlasTextureEqp8");
}

TEST_F(AssetsTest, ATextureIsMadeOnceAndKeptUntilRemoved) {
    TexturePtr first = Assets::getTexture("ParticleImgUpg");
    ASSERT_TRUE(first);
    EXPECT_EQ(Assets::getTexture("ParticleImgUpg"), first);
    EXPECT_TRUE(Assets::isTextureCached("ParticleImgUpg"));

    Assets::removeTexture("ParticleImgUpg");
    EXPECT_TRUE(first->disposed());
    EXPECT_FALSE(Assets::isTextureCached("ParticleImgUpg"));
    TexturePtr second = Assets::getTexture("ParticleImgUpg");
    // The first texture is still held here, so the new one cannot reuse its address and the
    // pointer comparison is a real test.
    EXPECT_NE(second, first);
    EXPECT_FALSE(second->disposed());

    Assets::removeTexture("neverMade");  // nothing to do
    // The one entry is the second ParticleImgUpg. Removing a key that was never made neither
    // touches the count nor warns.
    EXPECT_EQ(Assets::cachedTextureCount(), 1u);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(AssetsTest, AnAtlasIsBuiltOnFirstUseWithItsTextureInTheCache) {
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::GAME1));
    TextureAtlasPtr game = Assets::getGame();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->parsedOk());
    EXPECT_GT(game->frameCount(), 0u);
    EXPECT_EQ(Assets::getGame(), game);
    // Asking for the texture by its key reaches the object the atlas draws from, so an atlas and
    // the cache share one texture.
    EXPECT_EQ(Assets::getTexture("AtlasTextureGame1"), game->texture());
    // Building is per atlas, not per group: GAME2 is released together with GAME1 but is not built
    // along with it.
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::GAME2));
    EXPECT_TRUE(Assets::getFrame(game, "slotBg0000"));
    EXPECT_TRUE(warnings().empty());
}

// Each group disposes exactly its own atlases' textures, in any state of the others.
TEST_F(AssetsTest, ReleasingAGroupDisposesItsAtlasesAndNothingElse) {
    buildAll();
    for (const auto& group : Assets::groupNames()) {
        SCOPED_TRACE(group);
        // Taken anew for each group, because the round before rebuilt its members on new textures
        // and an older snapshot would still count the disposed ones.
        const auto before = builtTextures();
        ASSERT_EQ(before.size(), size_t(Assets::ATLAS_COUNT));
        const auto members = Assets::groupAtlases(group);
        const std::set<Assets::AtlasId> inGroup(members.begin(), members.end());

        Assets::removeTextureAtlas(group);
        // For the group game this expects 2 disposals, for eqp 8. The loop below then checks that
        // they are the right ones.
        EXPECT_EQ(disposedCount(before), int(members.size()));
        for (const auto& [id, texture] : before) {
            const bool released = inGroup.count(id) > 0;
            EXPECT_EQ(texture->disposed(), released) << Assets::atlasName(id);
            EXPECT_EQ(Assets::isAtlasBuilt(id), !released) << Assets::atlasName(id);
            EXPECT_EQ(Assets::isTextureCached(Assets::atlasTextureKey(id)), !released)
                << Assets::atlasName(id);
        }
        for (auto id : members) Assets::getAtlas(id);  // back to all built for the next group
    }
}

TEST_F(AssetsTest, TheGroupTable) {
    using A = Assets;
    // POPUP_COMMON1 stands in none of these lists, which is why other tests use it as the atlas
    // that must survive a group release.
    const std::map<std::string, std::vector<A::AtlasId>> expected = {
        {"intro", {A::INTRO1}},
        {"intro2", {A::INTRO2}},
        {"select", {A::SELECT1}},
        {"game", {A::GAME1, A::GAME2}},
        {"shop", {A::SHOP1}},
        {"eqp", {A::EQP1, A::EQP2, A::EQP3, A::EQP4, A::EQP5, A::EQP6, A::EQP7, A::EQP8}},
        {"bg1", {A::BG1}},
        {"bg2", {A::BG2}},
        {"bg3", {A::BG3}},
        {"bg4", {A::BG4}},
        {"bg5", {A::BG5}},
        {"arena", {A::ARENA1}},
        {"arena2", {A::ARENA2}},
        {"stage", {A::STAGE1}},
        {"stage2", {A::STAGE2}},
    };
    // The size is needed besides the loop, which walks the names Assets reports and so would not
    // notice a group that had gone missing. A name outside the table makes at() throw, which fails
    // the test.
    EXPECT_EQ(Assets::groupNames().size(), 15u);
    for (const auto& name : Assets::groupNames())
        EXPECT_EQ(Assets::groupAtlases(name), expected.at(name)) << name;
}

TEST_F(AssetsTest, UnbuiltRepeatedAndUnknownGroupsChangeNothing) {
    // Three of the eight armour atlases built: only those three are disposed.
    for (int index : {0, 3, 7}) Assets::getEqp(index);
    Assets::getPopupCommon();
    auto before = builtTextures();
    Assets::removeTextureAtlas("eqp");
    // Indexes 0, 3 and 7 stand for EQP1, EQP4 and EQP8. The other five members were never built
    // and must not be built just to be released.
    EXPECT_EQ(disposedCount(before), 3);
    EXPECT_TRUE(Assets::isAtlasBuilt(Assets::POPUP_COMMON1));

    // The same group again, a group never built, and names that are no group.
    const size_t cached = Assets::cachedTextureCount();
    // Group names must match exactly: Game differs from game by its capital, and eqp1 names an
    // atlas of a group rather than the group.
    for (const char* name : {"eqp", "intro", "", "Game", "popup", "eqp1", "bg6"}) {
        SCOPED_TRACE(name);
        Assets::removeTextureAtlas(name);
        EXPECT_EQ(Assets::cachedTextureCount(), cached);
        // This has to come before getPopupCommon, which would quietly rebuild a released atlas and
        // hide the loss.
        EXPECT_TRUE(Assets::isAtlasBuilt(Assets::POPUP_COMMON1));
        EXPECT_FALSE(Assets::getPopupCommon()->texture()->disposed());
    }
}

TEST_F(AssetsTest, AReleasedAtlasIsRebuiltFromANewTexture) {
    TextureAtlasPtr old = Assets::getStage();
    TexturePtr oldTexture = old->texture();
    Assets::removeTextureAtlas("stage");
    TextureAtlasPtr fresh = Assets::getStage();
    ASSERT_TRUE(fresh);
    // Holding the old atlas does not keep it in use: the store forgets it on release, and the next
    // request builds another.
    EXPECT_NE(fresh, old);
    EXPECT_NE(fresh->texture(), oldTexture);
    EXPECT_TRUE(oldTexture->disposed());
    EXPECT_FALSE(fresh->texture()->disposed());
    // The old atlas still knows its frames after its texture is disposed, so both counts can be
    // compared.
    EXPECT_EQ(fresh->frameCount(), old->frameCount());
}

TEST_F(AssetsTest, LeavingTheBaseScreenRebuildsEveryArmourAtlasNextVisit) {
    std::vector<TexturePtr> first;
    for (int i = 0; i < 8; ++i) first.push_back(Assets::getEqp(i)->texture());
    Assets::removeTextureAtlas("eqp");
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(first[i]->disposed()) << i;
        // Each index is built again separately, so a single armour atlas left on its old texture
        // would show up under its own number.
        TextureAtlasPtr again = Assets::getEqp(i);
        ASSERT_TRUE(again);
        EXPECT_NE(again->texture(), first[i]);
        EXPECT_FALSE(again->getNames("eqpHead").empty()) << i;
    }
}

TEST_F(AssetsTest, ArmourAtlasOfTheMainDinobotAndOutOfRangeIndexes) {
    DataMgr::getInstance().setUserDuzi(2);
    // Called without an index, getEqp follows the value given to setUserDuzi, and -1 means the
    // same. Indexes count from 0 and the atlas names from 1, so 2 gives EQP3 and 6 gives EQP7.
    EXPECT_EQ(Assets::getEqp(), Assets::getEqp(2));
    EXPECT_EQ(Assets::getEqp(-1), Assets::getAtlas(Assets::EQP3));
    DataMgr::getInstance().setUserDuzi(6);
    EXPECT_EQ(Assets::getEqp(), Assets::getAtlas(Assets::EQP7));
    // These are the values next to the valid range, -2 just below the special -1 and 8 just past
    // the last index, plus one far outside. The answer is null, not a placeholder, so callers have
    // to check it.
    for (int bad : {-2, 8, 100}) EXPECT_EQ(Assets::getEqp(bad), nullptr) << bad;
}

TEST_F(AssetsTest, ScaleFactorFreesTexturesAndTheAtlasesDrawnFromThem) {
    EXPECT_EQ(Assets::contentScaleFactor(), 1);
    TextureAtlasPtr popup = Assets::getPopupCommon();
    TexturePtr popupTexture = popup->texture();
    TexturePtr upg = Assets::getTexture("ParticleImgUpg");

    Assets::setContentScaleFactor(2);
    EXPECT_EQ(Assets::contentScaleFactor(), 2);
    EXPECT_TRUE(popupTexture->disposed());
    EXPECT_TRUE(upg->disposed());
    // Changing the factor empties the whole cache, both textures that belong to an atlas and loose
    // ones such as ParticleImgUpg.
    EXPECT_EQ(Assets::cachedTextureCount(), 0u);
    // No atlas is left on a freed texture: the next request builds one that draws.
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::POPUP_COMMON1));
    TextureAtlasPtr again = Assets::getPopupCommon();
    EXPECT_NE(again, popup);
    EXPECT_FALSE(again->texture()->disposed());
    EXPECT_FALSE(Assets::getFrame(again, "commonBtn0000")->disposed());

    // The value is rounded to a whole number and then kept between 1 and 2: 1.4 becomes 1 and 1.5
    // becomes 2, while 0 is raised to 1 and 3 is lowered to 2.
    const std::pair<double, int> cases[] = {{1.4, 1}, {1.5, 2}, {0, 1}, {3, 2}, {1, 1}};
    for (const auto& [value, stored] : cases) {
        Assets::setContentScaleFactor(value);
        EXPECT_EQ(Assets::contentScaleFactor(), stored) << value;
    }
}

TEST_F(AssetsTest, RemovingAnAtlasTextureReleasesTheAtlasToo) {
    TextureAtlasPtr shop = Assets::getShop();
    // This goes the other way round from a group release: the texture is removed by key, and the
    // atlas built on it must be forgotten too, or getShop would keep returning one that draws from
    // a disposed texture.
    Assets::removeTexture("AtlasTextureShop1");
    EXPECT_TRUE(shop->texture()->disposed());
    EXPECT_FALSE(Assets::isAtlasBuilt(Assets::SHOP1));
    EXPECT_FALSE(Assets::getShop()->texture()->disposed());
}

TEST_F(AssetsTest, ParticlePictures) {
    // The comparison is by pointer, so it also relies on an atlas returning the same object each
    // time one frame name is asked for.
    EXPECT_EQ(Assets::getParticleTexture("ParticleConfigIntro1"), Assets::getIntro()->getTexture("p10000"));
    EXPECT_EQ(Assets::getParticleTexture("ParticleConfigIntro2"), Assets::getIntro()->getTexture("p20000"));
    EXPECT_EQ(Assets::getParticleTexture("ParticleConfigMainBot"),
              Assets::getGame()->getTexture("particleImg0000"));
    // This picture is a texture of its own, while the other four are frames of an atlas.
    EXPECT_EQ(Assets::getParticleTexture("ParticleConfigUpg"), Assets::getTexture("ParticleImgUpg"));
    EXPECT_EQ(Assets::getParticleTexture("ParticleConfigIceShot"),
              Assets::getArena2()->getTexture("iceShotPS0000"));
    EXPECT_TRUE(warnings().empty());
    // The configurations are the designer's XML, which the particle system reads.
    for (const char* key : {"ParticleConfigIntro1", "ParticleConfigIntro2", "ParticleConfigMainBot",
                            "ParticleConfigUpg", "ParticleConfigIceShot"}) {
        EmbeddedAsset config = Assets::create(key);
        EXPECT_EQ(config.kind, AssetKind::PARTICLE_CONFIG) << key;
        // One key serves twice, naming both the XML from create and the picture from
        // getParticleTexture.
        EXPECT_TRUE(platform::ParticleSystem::fromXml(config.text, Assets::getParticleTexture(key))) << key;
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(AssetsTest, CreateGivesNewInstancesOfEveryKind) {
    const std::pair<const char*, AssetKind> cases[] = {
        {"logo", AssetKind::BITMAP},
        {"D0001AtlasTexture", AssetKind::BITMAP},
        {"AtlasTextureGameXml1", AssetKind::ATLAS_XML},
        {"D0005SkillBot01Json", AssetKind::SKELETON_JSON},
        {"BattleEffAtlas", AssetKind::SKELETON_ATLAS},
        {"ParticleConfigIceShot", AssetKind::PARTICLE_CONFIG},
        {"Godo", AssetKind::FONT},
    };
    for (const auto& [key, kind] : cases) {
        SCOPED_TRACE(key);
        EmbeddedAsset a = Assets::create(key);
        EmbeddedAsset b = Assets::create(key);
        EXPECT_EQ(a.kind, kind);
        if (kind == AssetKind::BITMAP) {
            ASSERT_TRUE(a.bitmap && b.bitmap);
            EXPECT_NE(a.bitmap, b.bitmap);  // never cached
        } else if (kind == AssetKind::FONT) {
            // A font comes as a path to a file on disk, not as text or a bitmap.
            EXPECT_TRUE(std::filesystem::exists(a.file));
        } else {
            EXPECT_FALSE(a.text.empty());
            EXPECT_EQ(a.text, b.text);
        }
    }
    // create bypasses the texture cache, so the bitmaps made above leave nothing behind in it.
    EXPECT_EQ(Assets::cachedTextureCount(), 0u);
    EXPECT_TRUE(warnings().empty());
}

// A texture's colour at a point, as the software renderer draws it (0xRRGGBB).
unsigned pixelOf(const TexturePtr& texture, int x, int y) {
    testsupport::HeadlessStage h;
    h.stage().addChild(std::make_shared<platform::Image>(texture));
    h.draw();
    // The mask drops the top byte and leaves the three colour bytes that the tests compare.
    const unsigned rgb = h.pixel(x, y) & 0xFFFFFF;
    h.stage().removeChildren();
    return rgb;
}

TEST_F(AssetsTest, AnUnknownKeyGivesAPlaceholderAndOneWarning) {
    TexturePtr a = Assets::getTexture("AtlasTextureNowhere1");
    TexturePtr b = Assets::getTexture("AtlasTextureNowhere1");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->width(), 32);
    EXPECT_EQ(pixelOf(a, 0, 0), 0xFF00FFu);  // magenta and black checker
    // Eight pixels to the right is already the next square, and (8, 8) lies diagonally across, so
    // it is magenta again.
    EXPECT_EQ(pixelOf(a, 8, 0), 0x000000u);
    EXPECT_EQ(pixelOf(a, 8, 8), 0xFF00FFu);
    // The placeholder is not stored under the unknown key, so isTextureCached still tells real
    // textures apart.
    EXPECT_FALSE(Assets::isTextureCached("AtlasTextureNowhere1"));
    EXPECT_EQ(warningsAbout("AtlasTextureNowhere1"), 1);

    EmbeddedAsset missing = Assets::create("D0009Json");
    // A missing asset converts to false yet carries a placeholder bitmap, so a caller can test for
    // failure or simply draw it.
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.text.empty());
    ASSERT_TRUE(missing.bitmap);
    EXPECT_EQ(pixelOf(missing.bitmap, 0, 0), 0xFF00FFu);
    Assets::create("D0009Json");
    EXPECT_EQ(warningsAbout("D0009Json"), 1);
}

TEST_F(AssetsTest, AMissingFrameGivesAPlaceholderAndOneWarningNamingIt) {
    TextureAtlasPtr popup = Assets::getPopupCommon();
    for (int i = 0; i < 3; ++i) {
        TexturePtr frame = Assets::getFrame(popup, "noSuchFrame0000");
        ASSERT_TRUE(frame);
        EXPECT_EQ(pixelOf(frame, 0, 0), 0xFF00FFu);
    }
    ASSERT_EQ(warningsAbout("noSuchFrame0000"), 1);
    // The atlas is named in a warning as well, which tells a maintainer where the frame was looked
    // for.
    EXPECT_EQ(warningsAbout("PopupCommon1"), 1);

    auto frames = Assets::getFrames(popup, "numObjRWB", 10);
    EXPECT_EQ(frames.size(), 10u);
    // getFrames numbers the frames from 0 with four digits, so index 3 is numObjRWB0003.
    EXPECT_EQ(frames[3], popup->getTexture("numObjRWB0003"));
    auto padded = Assets::getFrames(popup, "numObjXYZ", 10);
    // The list keeps its requested length when the frames are absent, so indexing by digit stays
    // within bounds, and one warning covers all ten.
    EXPECT_EQ(padded.size(), 10u);
    EXPECT_EQ(warningsAbout("numObjXYZ"), 1);
    EXPECT_TRUE(Assets::getFrame(nullptr, "commonBtn0000"));
}

// A table whose index names a file that is not there builds an atlas of placeholders.
TEST_F(AssetsTest, AnAtlasWhoseBitmapIsMissingDrawsPlaceholders) {
    const auto folder = storagePath("broken-assets");
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the index is
    // completely written before load reads it.
    std::ofstream(folder / "index.json") << R"({"AtlasTextureGame1": "atlases/Game1.png",
        "AtlasTextureGameXml1": "atlases/Game1.xml", "sounds": {}, "fonts": {}})";
    // Loading checks the index, not the files it names. The absent bitmap comes to light only when
    // the atlas is built.
    ASSERT_TRUE(AssetEmbeds_1x::load(folder));
    TextureAtlasPtr game = Assets::getGame();
    ASSERT_TRUE(game);
    // The atlas exists but has no frames, so each frame asked of it falls back to a placeholder
    // with a warning of its own.
    EXPECT_EQ(game->frameCount(), 0u);
    EXPECT_EQ(pixelOf(Assets::getFrame(game, "slotBg0000"), 0, 0), 0xFF00FFu);
    EXPECT_EQ(warningsAbout("AtlasTextureGame1"), 1);
    EXPECT_EQ(warningsAbout("slotBg0000"), 1);
}

}  // namespace
