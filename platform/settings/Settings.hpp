#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

/// The build's settings: server endpoints, identifiers, keys, device overrides.
/// Four layers, each above the one before: the development file of the repository,
/// the user's file, command-line overrides ("key=value"), and values set at run time.
/// Keys are dotted ("server.action_url"); a JSON file may nest objects, which are
/// flattened into dotted keys, or write dotted keys directly. Keys starting with "_"
/// are notes and are not loaded. The development file also says which keys exist and of
/// what kind (text, number, flag): a later layer's value of another kind or for a key the
/// development file lacks is warned about once and not taken, so the default holds.
class Settings {
  public:
    static Settings& instance();
    static void resetForTests();

    /// Loads the development defaults; false when the file is missing or not a JSON object
    /// (then the layer is left empty). Each call replaces the layer.
    bool loadDefaults(const std::filesystem::path& devFile);
    /// Loads the user's overrides; a missing file is normal and leaves the layer empty.
    bool loadUser(const std::filesystem::path& userFile);
    /// Takes "key=value" items; an item without "=" or with an empty key is ignored.
    void applyOverrides(const std::vector<std::string>& keyEqualsValue);

    /// The value of the highest layer that has the key, or the fallback.
    std::string text(std::string_view key, std::string_view fallback = "") const;
    /// The value read as an integer (a fraction is cut toward zero); the fallback when the
    /// key is missing or its text is not a number.
    long long integer(std::string_view key, long long fallback = 0) const;
    /// As integer, for reals.
    double number(std::string_view key, double fallback = 0) const;
    /// "true", "yes", "on" and "1" are true; "false", "no", "off" and "0" false; else the fallback.
    bool flag(std::string_view key, bool fallback = false) const;
    bool has(std::string_view key) const;
    std::optional<std::string> find(std::string_view key) const;

    /// Sets a value above every file and the command line.
    void set(std::string_view key, std::string value);

    /// Every key any layer holds, sorted.
    std::vector<std::string> keys() const;

    /// The user's settings file in the app storage folder ("settings.json").
    static std::filesystem::path defaultUserFile();

  private:
    using Layer = std::map<std::string, std::string, std::less<>>;
    enum LayerIndex { Defaults, User, CommandLine, Runtime, LayerCount };
    bool loadLayer(LayerIndex layer, const std::filesystem::path& file, bool missingIsOk);
    enum class Kind { Text, Number, Flag };
    /// The kind of each key of the development file.
    void learnKinds(const nlohmann::json& node, const std::string& prefix);
    /// Whether a value for the key may be taken; warns once when not. `json` is the value as
    /// written in a file, none for a command-line text.
    bool acceptable(const std::string& key, const std::string& text, const nlohmann::json* json,
                    const std::string& where) const;

    Layer mLayers[LayerCount];
    std::map<std::string, Kind, std::less<>> mKinds;
};

}  // namespace platform
