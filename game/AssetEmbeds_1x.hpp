#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textures/Texture.hpp"

/// What an embedded asset is, told by its file: a picture, an atlas frame list (XML), a
/// skeleton (JSON), a skeleton atlas (text), a particle configuration (XML) or a font.
enum class AssetKind { NONE, BITMAP, ATLAS_XML, SKELETON_JSON, SKELETON_ATLAS, PARTICLE_CONFIG, FONT };

/// One new instance of an embedded asset: the picture for bitmaps, the file's text for the
/// text kinds, the file itself for fonts. Kind NONE when the key is unknown or unreadable.
struct EmbeddedAsset {
    AssetKind kind = AssetKind::NONE;
    std::string key;
    std::string text;
    platform::TexturePtr bitmap;
    std::filesystem::path file;

    explicit operator bool() const { return kind != AssetKind::NONE; }
};

/// The game's table of embedded assets, one key per asset ("AtlasTextureGame1", "D0001Json",
/// "ParticleConfigUpg", "logo", "Godo"), read from the "index.json" of the asset folder along
/// with the sound files by sound id and the font files by family. Loading the table also makes
/// its font families known to the text fields, as embedding the font did on the phone.
class AssetEmbeds_1x {
  public:
    AssetEmbeds_1x() = delete;

    /// The setting that names the asset folder.
    static constexpr const char* FOLDER_SETTING = "assets.folder";

    /// The folder named by "assets.folder", or `fallback` (the build's generated folder, which
    /// the executable passes in) when the setting is missing or empty.
    static std::filesystem::path folderFromSettings(const std::filesystem::path& fallback);

    /// Replaces the table with the index of a folder. False, leaving an empty table, when the
    /// index is missing or is not a JSON object; entries that are not file names are skipped.
    static bool load(const std::filesystem::path& folder);
    /// Empties the table (tests).
    static void reset();
    static bool loaded();
    static const std::filesystem::path& folder();

    static bool has(std::string_view key);
    static AssetKind kindOf(std::string_view key);
    /// The file of a key; empty when the key is not in the table.
    static std::filesystem::path fileOf(std::string_view key);
    /// Every asset key, sorted.
    static std::vector<std::string> keys();

    /// Reads the asset afresh: nothing is cached here.
    static EmbeddedAsset create(std::string_view key);

    /// The file of a sound id; empty when there is none.
    static std::filesystem::path soundFile(std::string_view soundId);
    static std::vector<std::string> soundIds();
    /// The font file of a family ("godo", "Verdana"); empty when there is none.
    static std::filesystem::path fontFile(std::string_view family);
};
