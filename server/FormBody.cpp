/*
 * Splits a form body into name and value pairs, then picks out a field by its name. The split
 * comes before the unescaping, so an escaped "%26" or "%3D" stays inside its value and does not
 * act as a separator. One bad escape drops the whole body.
 */
#include "server/FormBody.hpp"

namespace server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%41" gives "A", while "%4" at the end is
            // malformed.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<FormBody::Fields> FormBody::decode(std::string_view body) {
    Fields fields;
    std::size_t start = 0;
    // At the last pair, end is the body's size and start moves one past it, which ends the loop.
    // An empty body gives an empty list, not a failure.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first '=' separates: "a=b=c" is "a" with "b=c", and a pair without one gets
            // an empty value.
            const std::size_t eq = pair.find('=');
            auto name = unescape(pair.substr(0, eq));
            auto value = unescape(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
            if (!name || !value) return std::nullopt;
            fields.emplace_back(std::move(*name), std::move(*value));
        }
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> FormBody::single(const Fields& fields, std::string_view name) {
    const std::string* found = nullptr;
    for (const auto& [key, value] : fields) {
        if (key != name) continue;
        if (found) return std::nullopt;
        found = &value;
    }
    if (!found) return std::nullopt;
    return *found;
}

}  // namespace server
