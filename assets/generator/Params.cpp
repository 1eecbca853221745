/*
 * Typed reads over a map of strings: the text stays as written and is converted anew at each read,
 * with the fallback standing in for a missing key.
 */
#include "assets/generator/Params.hpp"

#include "assets/generator/ManifestLine.hpp"

namespace assetgen {

std::string Params::text(const std::string& key, const std::string& fallback) const {
    auto it = mValues.find(key);
    return it == mValues.end() ? fallback : it->second;
}

// A missing key gives the fallback silently; an unreadable value gives it too, but adds a message
// when errors is not null. Without that list a caller cannot tell the two apart.
float Params::number(const std::string& key, float fallback, std::vector<std::string>* errors) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    auto value = parseNumber(it->second);
    if (!value) {
        if (errors) errors->push_back(mWhere.str() + ": " + key + "=" + it->second + " is not a number");
        return fallback;
    }
    return *value;
}

Color Params::color(const std::string& key, const Color& fallback, std::vector<std::string>* errors) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    auto value = Color::parse(it->second);
    if (!value) {
        if (errors)
            errors->push_back(mWhere.str() + ": " + key + "=" + it->second + " is not a colour #rrggbb[aa]");
        return fallback;
    }
    return *value;
}

}  // namespace assetgen
