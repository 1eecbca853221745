/*
 * Turns an asset folder's index.json into one process-wide table of paths and answers lookups from
 * it by asset key, sound id or font family. load fills the table; before that, or after reset,
 * lookups give empty results or kind NONE. Paths are stored without checking the disk, so a
 * missing asset file shows up when create opens it. What an asset is follows from its file
 * extension alone, and create uses that kind to decide whether to load a picture, read text or
 * just confirm that a font file exists.
 */
#include "AssetEmbeds_1x.hpp"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/GlobalState.hpp"
#include "platform/settings/Settings.hpp"
#include "platform/text/FontRegistry.hpp"

namespace {

using FileMap = std::map<std::string, std::filesystem::path, std::less<>>;

struct Table {
    std::filesystem::path folder;
    FileMap assets;
    FileMap sounds;
    FileMap fonts;
    bool loaded = false;
};

// Built on the first call, so code that runs during static initialisation can reach it whatever
// the order of the source files.
Table& table() {
    static Table t;
    return t;
}

// Relative names are inside the asset folder; fonts may name system files by absolute path.
std::filesystem::path resolve(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::path p(name);
    return p.is_absolute() ? p : folder / p;
}

FileMap readFiles(const nlohmann::json& object, const std::filesystem::path& folder) {
    FileMap out;
    // A "sounds" or "fonts" entry of the wrong type gives an empty map and does not fail the load.
    if (!object.is_object()) return out;
    for (const auto& [key, value] : object.items()) {
        // A bad entry costs only itself: {"logo": "logo.png", "x": 5} still yields the logo.
        if (value.is_string() && !value.get<std::string>().empty())
            out[key] = resolve(folder, value.get<std::string>());
    }
    return out;
}

// The pointer leads into the map itself and dangles once load or reset replaces the table, so use
// it before returning. The std::less<> in FileMap allows the lookup without building a string.
const std::filesystem::path* find(const FileMap& files, std::string_view key) {
    auto it = files.find(key);
    return it == files.end() ? nullptr : &it->second;
}

// Extensions are compared exactly: "a.png" is a BITMAP, while "a.PNG" falls through to NONE.
AssetKind kindOfFile(const std::filesystem::path& file) {
    const std::string ext = file.extension().string();
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::BITMAP;
    if (ext == ".xml") return AssetKind::ATLAS_XML;
    if (ext == ".json") return AssetKind::SKELETON_JSON;
    if (ext == ".atlas") return AssetKind::SKELETON_ATLAS;
    if (ext == ".pex") return AssetKind::PARTICLE_CONFIG;
    if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") return AssetKind::FONT;
    return AssetKind::NONE;
}

bool readText(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

}  // namespace

std::filesystem::path AssetEmbeds_1x::folderFromSettings(const std::filesystem::path& fallback) {
    const std::string named = platform::Settings::instance().text(FOLDER_SETTING);
    return named.empty() ? fallback : std::filesystem::path(named);
}

bool AssetEmbeds_1x::load(const std::filesystem::path& folder) {
    Table& t = table();
    // The old table goes before the new index is read, so a failed load leaves no earlier keys
    // behind. The folder is still recorded, and loaded stays false.
    t = Table{};
    t.folder = folder;
    std::string text;
    if (!readText(folder / "index.json", text)) return false;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which the
    // is_object test rejects as well.
    const nlohmann::json index = nlohmann::json::parse(text, nullptr, false);
    if (!index.is_object()) return false;

    // The sound and font lists are objects, so they never pass for asset files.
    t.assets = readFiles(index, folder);
    if (auto it = index.find("sounds"); it != index.end()) t.sounds = readFiles(*it, folder);
    if (auto it = index.find("fonts"); it != index.end()) t.fonts = readFiles(*it, folder);
    for (const auto& [family, file] : t.fonts) platform::FontRegistry::registerFont(family, file);
    t.loaded = true;
    return true;
}

void AssetEmbeds_1x::reset() {
    table() = Table{};
}

bool AssetEmbeds_1x::loaded() {
    return table().loaded;
}

const std::filesystem::path& AssetEmbeds_1x::folder() {
    return table().folder;
}

bool AssetEmbeds_1x::has(std::string_view key) {
    return find(table().assets, key) != nullptr;
}

AssetKind AssetEmbeds_1x::kindOf(std::string_view key) {
    const auto* file = find(table().assets, key);
    // Judges by the stored name without opening the file, so a kind other than NONE does not
    // promise that create will succeed.
    return file ? kindOfFile(*file) : AssetKind::NONE;
}

std::filesystem::path AssetEmbeds_1x::fileOf(std::string_view key) {
    const auto* file = find(table().assets, key);
    return file ? *file : std::filesystem::path();
}

std::vector<std::string> AssetEmbeds_1x::keys() {
    std::vector<std::string> out;
    for (const auto& entry : table().assets) out.push_back(entry.first);
    return out;
}

EmbeddedAsset AssetEmbeds_1x::create(std::string_view key) {
    EmbeddedAsset asset;
    asset.key = std::string(key);
    const auto* file = find(table().assets, key);
    if (!file) return asset;
    asset.file = *file;
    const AssetKind kind = kindOfFile(*file);
    switch (kind) {
        case AssetKind::NONE:
            return asset;
        case AssetKind::BITMAP:
            asset.bitmap = platform::Texture::fromFile(*file);
            if (!asset.bitmap) return asset;
            break;
        case AssetKind::FONT:
            if (!std::filesystem::exists(*file)) return asset;
            break;
        default:
            if (!readText(*file, asset.text)) return asset;
            break;
    }
    // Set last, so each early return above leaves kind NONE and the asset tests false, even when
    // its key and file are filled in.
    asset.kind = kind;
    return asset;
}

std::filesystem::path AssetEmbeds_1x::soundFile(std::string_view soundId) {
    const auto* file = find(table().sounds, soundId);
    return file ? *file : std::filesystem::path();
}

std::vector<std::string> AssetEmbeds_1x::soundIds() {
    std::vector<std::string> out;
    for (const auto& entry : table().sounds) out.push_back(entry.first);
    return out;
}

std::filesystem::path AssetEmbeds_1x::fontFile(std::string_view family) {
    const auto* file = find(table().fonts, family);
    return file ? *file : std::filesystem::path();
}

namespace {
// No asset table loaded.
const platform::GlobalState::Registration EMBEDS_STATE{"AssetEmbeds_1x", platform::GlobalState::Layer::GAME,
                                                       [] { AssetEmbeds_1x::reset(); }};
}  // namespace
