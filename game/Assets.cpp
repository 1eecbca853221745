/*
 * Keeps the pictures made from the embed table: a map of textures by key and one slot per atlas,
 * both in a single static cache. getAtlas gets its page through getTexture, so a built atlas and
 * the texture map share the same texture, and whatever frees one has to let go of the other.
 * Lookups that fail end in placeholder, with a warning keyed by what was missing. Fixed tables tie
 * atlas ids to keys, screen groups to atlases and particle configurations to pictures, and
 * expectedKeys walks the same tables to list what the embed table should hold.
 */
#include "Assets.hpp"

#include <cstdint>
#include <map>

#include "gameManager/DataMgr.hpp"
#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"

using platform::TextureAtlas;
using platform::TextureAtlasPtr;
using platform::TexturePtr;

namespace {

// Name and number are kept apart because the two keys join them differently: {"Game", 2} gives
// "AtlasTextureGame2" for the picture and "AtlasTextureGameXml2" for the frame list.
struct AtlasEntry {
    const char* name;
    int number;
};

// Indexed by Assets::AtlasId.
constexpr AtlasEntry ATLASES[Assets::ATLAS_COUNT] = {
    {"Intro", 1}, {"Intro", 2}, {"Select", 1}, {"PopupCommon", 1}, {"PopupGame", 1}, {"Game", 1}, {"Game", 2},
    {"Shop", 1},  {"Eqp", 1},   {"Eqp", 2},    {"Eqp", 3},         {"Eqp", 4},       {"Eqp", 5},  {"Eqp", 6},
    {"Eqp", 7},   {"Eqp", 8},   {"Bg", 1},     {"Bg", 2},          {"Bg", 3},        {"Bg", 4},   {"Bg", 5},
    {"Arena", 1}, {"Arena", 2}, {"Stage", 1},  {"Stage", 2},
};

struct AtlasGroup {
    std::string_view name;
    std::array<Assets::AtlasId, 8> atlases;
    // Must match the ids listed. Unused array places hold 0, which is INTRO1, so a count one too
    // high for "shop" would release the Intro 1 atlas as well.
    int count;
};

// The groups a screen frees when it is left, each in the order its atlases are released.
// PopupCommon 1 and PopupGame 1 belong to no group: they stay for the whole run.
using A = Assets;
constexpr AtlasGroup GROUPS[] = {
    {"intro", {A::INTRO1}, 1},
    {"intro2", {A::INTRO2}, 1},
    {"select", {A::SELECT1}, 1},
    {"game", {A::GAME1, A::GAME2}, 2},
    {"shop", {A::SHOP1}, 1},
    {"eqp", {A::EQP1, A::EQP2, A::EQP3, A::EQP4, A::EQP5, A::EQP6, A::EQP7, A::EQP8}, 8},
    {"bg1", {A::BG1}, 1},
    {"bg2", {A::BG2}, 1},
    {"bg3", {A::BG3}, 1},
    {"bg4", {A::BG4}, 1},
    {"bg5", {A::BG5}, 1},
    {"arena", {A::ARENA1}, 1},
    {"arena2", {A::ARENA2}, 1},
    {"stage", {A::STAGE1}, 1},
    {"stage2", {A::STAGE2}, 1},
};

constexpr int NO_ATLAS = -1;

// Says where the picture for one particle configuration comes from. With an atlas id, frame is a
// frame name in that atlas; otherwise it is a key for getTexture.
struct ParticlePicture {
    std::string_view config;
    int atlas;  // NO_ATLAS: the frame is a separate bitmap key
    const char* frame;
};

constexpr ParticlePicture PARTICLES[] = {
    {"ParticleConfigIntro1", A::INTRO1, "p10000"},          {"ParticleConfigIntro2", A::INTRO1, "p20000"},
    {"ParticleConfigMainBot", A::GAME1, "particleImg0000"}, {"ParticleConfigUpg", NO_ATLAS, "ParticleImgUpg"},
    {"ParticleConfigIceShot", A::ARENA2, "iceShotPS0000"},
};

constexpr const char* DINOBOT_CODES[] = {"D0001", "D0002", "D0003", "D0004",
                                         "D0005", "D0006", "D0007", "D0008"};
// The codes that also have a skill skeleton with its own atlas; expectedKeys adds three further
// keys for each.
constexpr const char* SKILL_CODES[] = {"D0003", "D0005", "D0008"};
// Skeletons drawn with an atlas of another set (the D0005 ones with D0005's own atlas).
constexpr const char* SHARED_ATLAS_SKELETONS[] = {
    "D0005SkillBot01Json",
    "D0005SkillBot02Json",
    "D0005SkillTop01Json",
    "LoadingBgJson",
    "MountingJson",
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
    "BoxJson",
    "PowerShootJson",
};
// Name stems: expectedKeys adds "Atlas" and "AtlasTexture" to each, so "Box" stands for "BoxAtlas"
// and "BoxAtlasTexture".
constexpr const char* SKELETON_ATLAS_SETS[] = {"Ui", "Box", "BattleEff", "PowerShoot"};
constexpr const char* SEPARATE_KEYS[] = {"ParticleImgUpg",  "logo",     "Godo",     "exitBgPortrait",
                                         "exitBgLandscape", "exitOkKo", "exitOkEn", "exitCancelKo",
                                         "exitCancelEn"};

struct Cache {
    std::map<std::string, TexturePtr, std::less<>> textures;
    // An empty slot means not built yet or released. A filled one usually shares its texture with
    // the map above, except when it was built on a placeholder, which is never put in the map.
    std::array<TextureAtlasPtr, Assets::ATLAS_COUNT> atlases;
    int scale = 1;
};

Cache& cache() {
    static Cache c;
    return c;
}

const AtlasGroup* findGroup(std::string_view name) {
    for (const auto& group : GROUPS)
        if (group.name == name) return &group;
    return nullptr;
}

// Finds the name by comparing pointers with the slots, for use in warnings. An atlas that was
// released while a caller still held it is in no slot, so it comes out as unnamed.
std::string nameOf(const TextureAtlasPtr& atlas) {
    const auto& slots = cache().atlases;
    for (int i = 0; i < Assets::ATLAS_COUNT; ++i)
        if (slots[i] == atlas) return Assets::atlasName(Assets::AtlasId(i));
    return "an unnamed atlas";
}

// Ids can be cast from plain ints, so the range is checked before one is used as an index.
bool validAtlas(Assets::AtlasId id) {
    return id >= 0 && id < Assets::ATLAS_COUNT;
}

// Disposes the atlas itself, not just this reference, so other holders are left with a disposed
// atlas. The id is not checked here; callers pass one from the tables or a loop over the slots.
void releaseAtlas(Assets::AtlasId id) {
    auto& slot = cache().atlases[id];
    if (!slot) return;
    slot->dispose();
    slot.reset();
}

}  // namespace

// ---- textures ----

TexturePtr Assets::getTexture(const std::string& key) {
    auto& textures = cache().textures;
    if (auto it = textures.find(key); it != textures.end()) return it->second;
    EmbeddedAsset asset = AssetEmbeds_1x::create(key);
    if (asset.kind != AssetKind::BITMAP) {
        platform::Log::warnOnce("assets.texture." + key,
                                "Assets: no embedded bitmap \"" + key + "\"; drawing a placeholder");
        return placeholder();
    }
    textures.emplace(key, asset.bitmap);
    return asset.bitmap;
}

void Assets::removeTexture(const std::string& key) {
    auto& textures = cache().textures;
    auto it = textures.find(key);
    if (it == textures.end()) return;
    // An atlas left holding a freed texture would draw nothing until the run ends.
    for (int i = 0; i < ATLAS_COUNT; ++i)
        if (cache().atlases[i] && cache().atlases[i]->texture() == it->second) cache().atlases[i].reset();
    // The slots are compared with this texture first, while the map entry still holds it; erasing
    // the entry comes last because the iterator is needed until then.
    it->second->dispose();
    textures.erase(it);
}

bool Assets::isTextureCached(const std::string& key) {
    return cache().textures.count(key) > 0;
}

size_t Assets::cachedTextureCount() {
    return cache().textures.size();
}

// ---- atlases ----

TextureAtlasPtr Assets::getEqp(int duziIndex) {
    if (duziIndex == -1) duziIndex = DataMgr::getInstance().getUserDuzi();
    // The range is tested after -1 has been replaced, so an unusable index from DataMgr gives no
    // atlas either.
    if (duziIndex < 0 || duziIndex > 7) return nullptr;
    // Relies on EQP1 to EQP8 being consecutive in the enum: EQP1 is 8, so index 3 gives 11, which
    // is EQP4.
    return getAtlas(AtlasId(EQP1 + duziIndex));
}

TextureAtlasPtr Assets::getAtlas(AtlasId id) {
    if (!validAtlas(id)) return nullptr;
    auto& slot = cache().atlases[id];
    if (slot) return slot;
    const std::string bitmapKey = atlasTextureKey(id);
    TexturePtr texture = getTexture(bitmapKey);
    std::string xml;
    // Frames of a placeholder page would point outside it; every frame lookup warns instead.
    if (isTextureCached(bitmapKey)) xml = create(atlasXmlKey(id)).text;
    // An atlas built on a placeholder fills the slot too. It stays, without frames, until its slot
    // is emptied, even if the bitmap could be loaded by then.
    slot = std::make_shared<TextureAtlas>(texture, xml);
    return slot;
}

bool Assets::isAtlasBuilt(AtlasId id) {
    return validAtlas(id) && cache().atlases[id] != nullptr;
}

std::string Assets::atlasName(AtlasId id) {
    if (!validAtlas(id)) return "";
    return std::string(ATLASES[id].name) + std::to_string(ATLASES[id].number);
}

std::string Assets::atlasTextureKey(AtlasId id) {
    if (!validAtlas(id)) return "";
    return "AtlasTexture" + atlasName(id);
}

std::string Assets::atlasXmlKey(AtlasId id) {
    if (!validAtlas(id)) return "";
    // "Xml" goes between name and number: INTRO2 gives "AtlasTextureIntroXml2".
    return std::string("AtlasTexture") + ATLASES[id].name + "Xml" + std::to_string(ATLASES[id].number);
}

void Assets::removeTextureAtlas(std::string_view group) {
    const AtlasGroup* found = findGroup(group);
    if (!found) return;
    for (int i = 0; i < found->count; ++i) {
        const AtlasId id = found->atlases[i];
        // For an atlas that was never built, a page that getTexture cached under the same key is
        // left alone too.
        if (!cache().atlases[id]) continue;
        releaseAtlas(id);
        // The atlas disposed the texture it shares with the cache; the cache lets go of it too.
        cache().textures.erase(atlasTextureKey(id));
    }
}

std::vector<std::string> Assets::groupNames() {
    std::vector<std::string> out;
    for (const auto& group : GROUPS) out.emplace_back(group.name);
    return out;
}

std::vector<Assets::AtlasId> Assets::groupAtlases(std::string_view group) {
    const AtlasGroup* found = findGroup(group);
    if (!found) return {};
    // Copies just the first count entries; the rest of the array is padding.
    return {found->atlases.begin(), found->atlases.begin() + found->count};
}

// ---- frames ----

TexturePtr Assets::getFrame(const TextureAtlasPtr& atlas, const std::string& name) {
    if (atlas)
        if (TexturePtr frame = atlas->getTexture(name)) return frame;
    const std::string where = atlas ? nameOf(atlas) : "no atlas";
    // The warning key holds both the atlas and the frame name, so the same name missing from two
    // atlases is reported for each.
    platform::Log::warnOnce("assets.frame." + where + "." + name,
                            "Assets: frame \"" + name + "\" missing in " + where + "; drawing a placeholder");
    return placeholder();
}

std::vector<TexturePtr> Assets::getFrames(const TextureAtlasPtr& atlas, const std::string& prefix,
                                          size_t atLeast) {
    std::vector<TexturePtr> frames;
    if (atlas) frames = atlas->getTextures(prefix);
    // Asking for 0 still guarantees one frame, so callers may use the first without testing for an
    // empty list.
    if (atLeast < 1) atLeast = 1;
    if (frames.size() >= atLeast) return frames;
    const std::string where = atlas ? nameOf(atlas) : "no atlas";
    platform::Log::warnOnce("assets.frames." + where + "." + prefix,
                            "Assets: " + std::to_string(frames.size()) + " of " + std::to_string(atLeast) +
                                " frames \"" + prefix + "\" in " + where + "; drawing placeholders");
    while (frames.size() < atLeast) frames.push_back(placeholder());
    return frames;
}

TexturePtr Assets::placeholder() {
    constexpr int SIZE = 32;
    constexpr int CELL = 8;
    std::vector<std::uint8_t> rgba(SIZE * SIZE * 4);
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE; ++x) {
            // Cells of 8 pixels alternate by the parity of column plus row: pixel (8, 0) is in
            // cell (1, 0), sum 1, so black; pixel (8, 8) is in cell (1, 1), sum 2, so magenta.
            const bool magenta = ((x / CELL) + (y / CELL)) % 2 == 0;
            // Four bytes per pixel, row by row: x 1, y 2 starts at (2 * 32 + 1) * 4 = 260.
            std::uint8_t* p = &rgba[(y * SIZE + x) * 4];
            p[0] = magenta ? 0xFF : 0x00;
            p[1] = 0x00;
            p[2] = magenta ? 0xFF : 0x00;
            p[3] = 0xFF;
        }
    }
    return platform::Texture::fromPixels(SIZE, SIZE, rgba);
}

// ---- other embedded assets ----

EmbeddedAsset Assets::create(const std::string& key) {
    EmbeddedAsset asset = AssetEmbeds_1x::create(key);
    if (asset) return asset;
    platform::Log::warnOnce("assets.create." + key,
                            AssetEmbeds_1x::has(key) ? "Assets: embedded asset \"" + key + "\" cannot be read"
                                                     : "Assets: no embedded asset \"" + key + "\"");
    // The asset still tests false. Callers must look at its kind, since a bitmap being there does
    // not mean that the key was found.
    asset.bitmap = placeholder();
    return asset;
}

TexturePtr Assets::getParticleTexture(std::string_view configKey) {
    for (const auto& particle : PARTICLES) {
        if (particle.config != configKey) continue;
        if (particle.atlas == NO_ATLAS) return getTexture(particle.frame);
        // getAtlas builds the atlas if need be, so asking for a particle picture can bring back an
        // atlas whose group was released.
        return getFrame(getAtlas(AtlasId(particle.atlas)), particle.frame);
    }
    platform::Log::warnOnce(
        "assets.particle." + std::string(configKey),
        "Assets: no particle picture for \"" + std::string(configKey) + "\"; drawing a placeholder");
    return placeholder();
}

// Builds the names from the tables above instead of reading the loaded index, so the two can be
// compared. The code "D0003", for example, gives "D0003Json", "D0003Atlas" and
// "D0003AtlasTexture", then the same three with "Skill" after the code.
std::vector<std::string> Assets::expectedKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < ATLAS_COUNT; ++i) {
        keys.push_back(atlasTextureKey(AtlasId(i)));
        keys.push_back(atlasXmlKey(AtlasId(i)));
    }
    for (const char* code : DINOBOT_CODES)
        for (const char* part : {"Json", "Atlas", "AtlasTexture"}) keys.push_back(std::string(code) + part);
    for (const char* code : SKILL_CODES)
        for (const char* part : {"SkillJson", "SkillAtlas", "SkillAtlasTexture"})
            keys.push_back(std::string(code) + part);
    for (const char* set : SKELETON_ATLAS_SETS)
        for (const char* part : {"Atlas", "AtlasTexture"}) keys.push_back(std::string(set) + part);
    for (const char* key : SHARED_ATLAS_SKELETONS) keys.emplace_back(key);
    for (const auto& particle : PARTICLES) keys.emplace_back(particle.config);
    for (const char* key : SEPARATE_KEYS) keys.emplace_back(key);
    return keys;
}

// ---- scale ----

int Assets::contentScaleFactor() {
    return cache().scale;
}

void Assets::setContentScaleFactor(double value) {
    // The atlases go with the textures they were drawn from, so none is left pointing at a
    // freed texture; each is built again on its next request.
    for (int i = 0; i < ATLAS_COUNT; ++i) releaseAtlas(AtlasId(i));
    // Pages of built atlases are still in the map at this point, so they are reached here as well
    // as through their atlas.
    for (auto& [key, texture] : cache().textures) texture->dispose();
    cache().textures.clear();
    // Two values are possible: 1.4 is stored as 1, while 1.5 and 3 are both stored as 2.
    cache().scale = value < 1.5 ? 1 : 2;
}

void Assets::reset() {
    setContentScaleFactor(1);
}

namespace {
// No texture cached, scale 1.
const platform::GlobalState::Registration ASSETS_STATE{"Assets", platform::GlobalState::Layer::GAME,
                                                       [] { Assets::reset(); }};
}  // namespace
