/*
 * Turns the text of manifest files into bare words and key=value pairs that remember their file
 * name and line number. readFile takes a file line by line and hands each line to parse, so a bad
 * line costs one error message and the lines after it are still read. The two number readers work
 * on single tokens and accept one only when every character of it was used.
 */
#include "assets/generator/ManifestLine.hpp"

#include <cctype>
#include <charconv>
#include <fstream>

namespace assetgen {

bool ManifestLine::parse(const std::string& text, ManifestLine& out, std::string& error) {
    out.words.clear();
    out.keys.clear();
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        // A # counts only where a token would begin, so color=#ffcc00 keeps its value, while a #
        // after a space drops the rest of the line.
        if (i >= n || text[i] == '#') break;
        std::string token;
        std::string key;
        bool haveKey = false;
        while (i < n && !std::isspace(static_cast<unsigned char>(text[i]))) {
            char c = text[i];
            // Only the first = outside quotes splits the token: a=b=c gives key a with value b=c.
            if (c == '=' && !haveKey) {
                key = token;
                token.clear();
                haveKey = true;
                ++i;
                continue;
            }
            if (c == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    // A backslash takes the next character as it stands, so an escaped quote does
                    // not end the text and \n gives a plain n.
                    if (text[i] == '\\' && i + 1 < n) {
                        token += text[i + 1];
                        i += 2;
                        continue;
                    }
                    if (text[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    }
                    token += text[i++];
                }
                if (!closed) {
                    error = "unclosed quote";
                    return false;
                }
                continue;
            }
            token += c;
            ++i;
        }
        if (haveKey) {
            // A key given twice on a line keeps its last value.
            out.keys[key] = token;
        } else {
            out.words.push_back(token);
        }
    }
    return true;
}

std::vector<ManifestLine> ManifestLine::readFile(const std::filesystem::path& path,
                                                 std::vector<std::string>& errors) {
    std::vector<ManifestLine> lines;
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path.string() + ": cannot be read");
        return lines;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before any line is skipped, so blank and comment lines still move the number.
        ++number;
        ManifestLine line;
        line.where = {path.filename().string(), number};
        std::string error;
        if (!parse(text, line, error)) {
            errors.push_back(line.where.str() + ": " + error);
            continue;
        }
        if (line.words.empty() && line.keys.empty()) continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    int w = 0, h = 0;
    auto r1 = std::from_chars(text.data(), text.data() + x, w);
    auto r2 = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (r1.ec != std::errc() || r1.ptr != text.data() + x) return std::nullopt;
    // 64x32x2 is refused here, because the second number stops at the next x.
    if (r2.ec != std::errc() || r2.ptr != text.data() + text.size()) return std::nullopt;
    if (w <= 0 || h <= 0) return std::nullopt;
    return std::make_pair(w, h);
}

std::optional<float> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    float value = 0;
    const char* begin = text.data();
    // std::from_chars reads a minus sign but no plus, so +1.5 is read from the 1 onwards.
    if (*begin == '+') ++begin;
    auto r = std::from_chars(begin, text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace assetgen
