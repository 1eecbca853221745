#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/generator/SourceRef.hpp"

namespace assetgen {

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

/// "WxH" read as two positive integers.
std::optional<std::pair<int, int>> parseSize(const std::string& text);
/// A whole decimal number, possibly with a fraction and a sign.
std::optional<float> parseNumber(const std::string& text);

}  // namespace assetgen
