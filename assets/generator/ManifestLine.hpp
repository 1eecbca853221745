#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/generator/Color.hpp"

namespace assetgen {

/// Where a manifest entry was written, for messages.
struct SourceRef {
    std::string file;
    int line = 0;
    std::string str() const { return file + ":" + std::to_string(line); }
};

/// One line of a manifest file: bare words in order and key=value pairs. Values may be
/// "quoted text" with \" and \\ escapes; a word that starts with # begins a comment.
struct ManifestLine {
    SourceRef where;
    std::vector<std::string> words;
    std::map<std::string, std::string> keys;

    /// Splits one line; false with a message when a quote is left open.
    static bool parse(const std::string& text, ManifestLine& out, std::string& error);
    /// Every non-empty line of a file; errors are appended as "file:line: message".
    static std::vector<ManifestLine> readFile(const std::filesystem::path& path,
                                              std::vector<std::string>& errors);
};

/// Named values of one entry with typed reads; a value that does not read as its type is an error.
class Params {
  public:
    Params() = default;
    Params(SourceRef where, std::map<std::string, std::string> values)
        : mWhere(std::move(where)), mValues(std::move(values)) {}

    bool has(const std::string& key) const { return mValues.count(key) != 0; }
    std::string text(const std::string& key, const std::string& fallback = "") const;
    float number(const std::string& key, float fallback, std::vector<std::string>* errors = nullptr) const;
    Color color(const std::string& key, const Color& fallback,
                std::vector<std::string>* errors = nullptr) const;
    const std::map<std::string, std::string>& values() const { return mValues; }
    const SourceRef& where() const { return mWhere; }
    void set(const std::string& key, const std::string& value) { mValues[key] = value; }

  private:
    SourceRef mWhere;
    std::map<std::string, std::string> mValues;
};

/// "WxH" read as two positive integers.
std::optional<std::pair<int, int>> parseSize(const std::string& text);
/// A whole decimal number, possibly with a fraction and a sign.
std::optional<float> parseNumber(const std::string& text);

}  // namespace assetgen
