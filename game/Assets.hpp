#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "AssetEmbeds_1x.hpp"
#include "platform/textures/Texture.hpp"
#include "platform/textures/TextureAtlas.hpp"

/// The game's picture cache over the embed table: textures made from embedded bitmaps on
/// first use and kept by key, and the 25 texture atlases, each built on first use and freed
/// by named group when the screen that draws from it is left (the two popup atlases live for
/// the whole run). A key that is not in the table, or a frame an atlas lacks, gives a visible
/// magenta and black checker and one warning naming it, so a missing picture shows on screen
/// and never stops the game.
class Assets {
  public:
    Assets() = delete;

    /// The 25 atlases, in the order of their keys "AtlasTexture" + name + number.
    enum AtlasId {
        INTRO1,
        INTRO2,
        SELECT1,
        POPUP_COMMON1,
        POPUP_GAME1,
        GAME1,
        GAME2,
        SHOP1,
        EQP1,
        EQP2,
        EQP3,
        EQP4,
        EQP5,
        EQP6,
        EQP7,
        EQP8,
        BG1,
        BG2,
        BG3,
        BG4,
        BG5,
        ARENA1,
        ARENA2,
        STAGE1,
        STAGE2,
        ATLAS_COUNT
    };

    /// The font family text fields use for the embedded font "Godo".
    static constexpr const char* FONT_GODO = "godo";

    // ---- textures ----
    /// The texture of an embedded bitmap; the first call makes and caches it, later calls give
    /// the same texture. A key that is no readable bitmap gives a new placeholder, uncached.
    static platform::TexturePtr getTexture(const std::string& key);
    /// Disposes a cached texture and drops it; an atlas drawn from it is released with it.
    static void removeTexture(const std::string& key);
    static bool isTextureCached(const std::string& key);
    static size_t cachedTextureCount();

    // ---- atlases ----
    static platform::TextureAtlasPtr getIntro() { return getAtlas(INTRO1); }
    static platform::TextureAtlasPtr getIntro2() { return getAtlas(INTRO2); }
    static platform::TextureAtlasPtr getSelect() { return getAtlas(SELECT1); }
    static platform::TextureAtlasPtr getGame() { return getAtlas(GAME1); }
    static platform::TextureAtlasPtr getGame2() { return getAtlas(GAME2); }
    static platform::TextureAtlasPtr getShop() { return getAtlas(SHOP1); }
    static platform::TextureAtlasPtr getBg1() { return getAtlas(BG1); }
    static platform::TextureAtlasPtr getBg2() { return getAtlas(BG2); }
    static platform::TextureAtlasPtr getBg3() { return getAtlas(BG3); }
    static platform::TextureAtlasPtr getBg4() { return getAtlas(BG4); }
    static platform::TextureAtlasPtr getBg5() { return getAtlas(BG5); }
    static platform::TextureAtlasPtr getArena() { return getAtlas(ARENA1); }
    static platform::TextureAtlasPtr getArena2() { return getAtlas(ARENA2); }
    static platform::TextureAtlasPtr getStage() { return getAtlas(STAGE1); }
    static platform::TextureAtlasPtr getStage2() { return getAtlas(STAGE2); }
    static platform::TextureAtlasPtr getPopupCommon() { return getAtlas(POPUP_COMMON1); }
    static platform::TextureAtlasPtr getPopupGame() { return getAtlas(POPUP_GAME1); }
    /// The armour atlas of dinobot index 0 to 7 (Eqp 1 to Eqp 8); -1 is the current main
    /// dinobot; any other index gives none.
    static platform::TextureAtlasPtr getEqp(int duziIndex = -1);
    /// Any atlas, built on first use and after its group was released.
    static platform::TextureAtlasPtr getAtlas(AtlasId id);
    static bool isAtlasBuilt(AtlasId id);
    /// "Intro1" ... "Stage2".
    static std::string atlasName(AtlasId id);
    static std::string atlasTextureKey(AtlasId id);
    static std::string atlasXmlKey(AtlasId id);

    /// Releases the atlases of a group ("intro", "intro2", "select", "game", "shop", "eqp",
    /// "bg1" to "bg5", "arena", "arena2", "stage", "stage2"): each built one is disposed, its
    /// slot emptied and its texture dropped from the cache, so the next request builds it
    /// afresh. Atlases never built, repeated releases and other names do nothing.
    static void removeTextureAtlas(std::string_view group);
    /// The fifteen group names and the atlases of one group (empty for other names).
    static std::vector<std::string> groupNames();
    static std::vector<AtlasId> groupAtlases(std::string_view group);

    // ---- frames ----
    /// A frame of an atlas, or a placeholder (with one warning) when the atlas lacks it.
    static platform::TexturePtr getFrame(const platform::TextureAtlasPtr& atlas, const std::string& name);
    /// The frames whose names begin with the prefix, in name order, padded with placeholders
    /// (and one warning) to at least `atLeast` frames.
    static std::vector<platform::TexturePtr> getFrames(const platform::TextureAtlasPtr& atlas,
                                                       const std::string& prefix, size_t atLeast = 1);
    /// A new 32 x 32 magenta and black checker.
    static platform::TexturePtr placeholder();

    // ---- other embedded assets ----
    /// A new instance of an embedded asset (bitmap, frame list, skeleton or particle text,
    /// font file); nothing is cached. An unknown or unreadable key gives kind NONE with a
    /// placeholder bitmap and one warning.
    static EmbeddedAsset create(const std::string& key);
    /// The picture a particle configuration is drawn with (an atlas frame, or the separate
    /// bitmap "ParticleImgUpg"); a placeholder for other keys.
    static platform::TexturePtr getParticleTexture(std::string_view configKey);
    /// Every key the game asks the embed table for: the 25 atlases, the skeleton sets, the
    /// particle configurations, "ParticleImgUpg", "logo", "Godo" and the exit popup's pictures.
    static std::vector<std::string> expectedKeys();

    // ---- scale ----
    /// 1 or 2. Setting it frees every cached texture and the atlases drawn from them, and
    /// stores 1 below 1.5, else 2.
    static int contentScaleFactor();
    static void setContentScaleFactor(double value);

    /// Frees every texture and atlas and sets the scale back to 1 (tests, shutdown).
    static void reset();
};
