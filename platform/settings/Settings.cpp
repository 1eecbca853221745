/*
 * Keeps settings as text in a stack of maps, one per layer, and converts them to a type only when
 * they are read. Loading a file parses it, flattens nested objects into dotted keys and, for the
 * user's layer, drops entries that don't fit the kinds learned from the development file.
 * loadDefaults therefore has to run before loadUser and applyOverrides, since entries taken while
 * no kinds are known aren't checked again. Lookups go from the top layer down and stop at the
 * first that has the key.
 */
#include "platform/settings/Settings.hpp"

#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/base/GlobalState.hpp"
#include "platform/base/Log.hpp"
#include "platform/json/BoundedJson.hpp"
#include "platform/json/Lenient.hpp"
#include "platform/runtime/AppStorage.hpp"

namespace platform {

namespace {

// Expects an object, which loadLayer checks, because only objects have keys to iterate. {"a":
// {"b": 1}} yields "a.b" with the text of 1. Nulls store nothing, so a lower layer's value shows
// through.
void flatten(const nlohmann::json& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it.key().empty() && it.key().front() == '_') continue;
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object()) {
            flatten(*it, key, out);
        } else if (!it->is_null()) {
            out[key] = lenient::toText(*it);
        }
    }
}

// The value a flattened key came from: written whole ("a.b": 1) or nested ({"a": {"b": 1}}).
const nlohmann::json* writtenValue(const nlohmann::json& node, std::string_view key) {
    if (!node.is_object()) return nullptr;
    auto whole = node.find(std::string(key));
    if (whole != node.end()) return &*whole;
    // Tries each dot as the split, because names may contain dots themselves: "a.b.c" is sought as
    // "b.c" inside "a", then as "c" inside "a.b".
    for (std::size_t dot = key.find('.'); dot != std::string_view::npos; dot = key.find('.', dot + 1)) {
        auto part = node.find(std::string(key.substr(0, dot)));
        if (part == node.end()) continue;
        if (const nlohmann::json* inner = writtenValue(*part, key.substr(dot + 1))) return inner;
    }
    return nullptr;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    // The detour through unsigned char is needed because tolower is undefined for negative char
    // values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> settings;
    return settings;
}

}  // namespace

Settings& Settings::instance() {
    if (!slot()) slot() = std::make_unique<Settings>();
    return *slot();
}

// Destroys the previous object, so a reference kept from an earlier instance() call must not be
// used afterwards.
void Settings::resetForTests() {
    slot() = std::make_unique<Settings>();
}

bool Settings::loadLayer(LayerIndex layer, const std::filesystem::path& file, bool missingIsOk) {
    // Cleared before anything can fail, so a failed load leaves an empty layer and not the values
    // of an earlier file.
    mLayers[layer].clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (!missingIsOk) Log::warn("settings: " + file.string() + " not found");
        return missingIsOk;
    }
    std::string bytes;
    if (!AppStorage::readAll(file, bytes)) {
        Log::warn("settings: " + file.string() + " cannot be read");
        return false;
    }
    nlohmann::json doc = lenient::parse(bytes);
    if (doc.is_discarded()) {
        Log::warn("settings: " + file.string() + " is not valid JSON (" + boundedjson::problemOf(bytes) +
                  "), ignored");
        return false;
    }
    if (!doc.is_object()) {
        Log::warn("settings: " + file.string() + " holds a JSON " + doc.type_name() +
                  ", not an object of settings, ignored");
        return false;
    }
    flatten(doc, "", mLayers[layer]);
    if (layer == Defaults) {
        // Forgets the kinds of an earlier development file, so its keys don't stay known.
        mKinds.clear();
        learnKinds(doc, "");
    } else {
        // The flattened text has lost its JSON type, so the original value is looked up again for
        // the check. Otherwise "5" in quotes would pass for the number 5.
        std::erase_if(mLayers[layer], [&](const auto& entry) {
            const nlohmann::json* written = writtenValue(doc, entry.first);
            return !acceptable(entry.first, entry.second, written, file.string());
        });
    }
    return true;
}

// Builds its keys and skips notes just as flatten does; if the two differed, valid keys would be
// reported as unknown. Null entries get no kind, so a later layer's value for such a key counts as
// unknown.
void Settings::learnKinds(const nlohmann::json& node, const std::string& prefix) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (!it.key().empty() && it.key().front() == '_') continue;
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            learnKinds(*it, key);
        else if (it->is_number())
            mKinds[key] = Kind::Number;
        else if (it->is_boolean())
            mKinds[key] = Kind::Flag;
        else if (!it->is_null())
            mKinds[key] = Kind::Text;
    }
}

bool Settings::acceptable(const std::string& key, const std::string& text, const nlohmann::json* json,
                          const std::string& where) const {
    // Without development settings there is nothing to check against.
    if (mKinds.empty()) return true;
    auto kind = mKinds.find(key);
    if (kind == mKinds.end()) {
        Log::warnOnce("settings-key:" + key, "settings: unknown key " + key + " in " + where + ", ignored");
        return false;
    }
    bool fits = true;
    const char* wanted = "text";
    double ignored = 0;
    // Lowercased for the flag words, so a command-line "TRUE" fits as well as "true".
    const std::string word = lowered(text);
    switch (kind->second) {
        case Kind::Number:
            wanted = "a number";
            // A file value must have the right JSON type, while a command-line value has only its
            // text, so that is parsed instead.
            fits = json ? json->is_number() : lenient::parseNumericText(text, ignored);
            break;
        case Kind::Flag:
            wanted = "true or false";
            fits = json ? json->is_boolean()
                        : (word == "true" || word == "yes" || word == "on" || word == "1" ||
                           word == "false" || word == "no" || word == "off" || word == "0");
            break;
        case Kind::Text:
            // Any command-line text fits a text key, but a file must write it as a JSON string: a
            // bare 5 is refused.
            fits = !json || json->is_string();
            break;
    }
    if (!fits)
        Log::warnOnce("settings-kind:" + key, "settings: " + key + " in " + where + " should be " + wanted +
                                                  ", not " + (json ? json->dump() : "\"" + text + "\"") +
                                                  "; the default is kept");
    return fits;
}

bool Settings::loadDefaults(const std::filesystem::path& devFile) {
    return loadLayer(Defaults, devFile, false);
}

bool Settings::loadUser(const std::filesystem::path& userFile) {
    return loadLayer(User, userFile, true);
}

void Settings::applyOverrides(const std::vector<std::string>& keyEqualsValue) {
    for (const std::string& item : keyEqualsValue) {
        // Splits at the first "=", so "a=b=c" sets "a" to "b=c". When a key is repeated, the last
        // accepted item wins.
        auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        const std::string key = item.substr(0, eq);
        if (acceptable(key, item.substr(eq + 1), nullptr, "--set"))
            mLayers[CommandLine][key] = item.substr(eq + 1);
    }
}

std::optional<std::string> Settings::find(std::string_view key) const {
    // Counts down from Runtime to Defaults, the order that gives later layers precedence. An empty
    // text still counts as found and hides the layers below.
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        auto it = mLayers[layer].find(key);
        if (it != mLayers[layer].end()) return it->second;
    }
    return std::nullopt;
}

bool Settings::has(std::string_view key) const {
    return find(key).has_value();
}

std::string Settings::text(std::string_view key, std::string_view fallback) const {
    auto v = find(key);
    return v ? *v : std::string(fallback);
}

long long Settings::integer(std::string_view key, long long fallback) const {
    auto v = find(key);
    double d = 0;
    if (!v || !lenient::parseNumericText(*v, d)) return fallback;
    // Converting a real outside the long long range is undefined, and the limit lies just inside
    // it (about 9.22e18). Written as a negation, the test also turns NaN away.
    if (!(d > -9.2e18 && d < 9.2e18)) return fallback;
    return static_cast<long long>(d);
}

double Settings::number(std::string_view key, double fallback) const {
    auto v = find(key);
    double d = 0;
    if (!v || !lenient::parseNumericText(*v, d)) return fallback;
    return d;
}

bool Settings::flag(std::string_view key, bool fallback) const {
    auto v = find(key);
    if (!v) return fallback;
    std::string s = lowered(*v);
    if (s == "true" || s == "yes" || s == "on" || s == "1") return true;
    if (s == "false" || s == "no" || s == "off" || s == "0") return false;
    return fallback;
}

// Stored without the kind check, so a text that doesn't parse makes the typed getters return their
// fallback.
void Settings::set(std::string_view key, std::string value) {
    mLayers[Runtime][std::string(key)] = std::move(value);
}

std::vector<std::string> Settings::keys() const {
    // The set merges keys that several layers share and gives the sorted order.
    std::set<std::string> all;
    for (const auto& layer : mLayers) {
        for (const auto& [k, v] : layer) all.insert(k);
    }
    return {all.begin(), all.end()};
}

std::filesystem::path Settings::defaultUserFile() {
    return AppStorage::file("settings.json");
}

namespace {
// No layer loaded, nothing set.
const GlobalState::Registration SETTINGS_STATE{"Settings", GlobalState::Layer::SLOTS,
                                               [] { Settings::resetForTests(); }};
}  // namespace

}  // namespace platform
